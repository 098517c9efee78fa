#!/usr/bin/env bash
# The movie window's place in the real program under a virtual X server, with a window
# manager (WM=openbox) or without one: check_movie_window.sh PROGRAM SHOTS. Once the first
# splash movie has started, the movie window must lie exactly over the game window's client
# area (not over its title bar), follow it when the game window is moved, and never be a
# window of the task bar (the window manager's client list holds the game window alone).
# FULL=1: the game full screen on a 1920x1080 screen, where the movie must be as large as
# the game's own screens (letterboxed to 1440x1080), not its 800x600 in the middle.
set -euo pipefail
SHOTS=$(mkdir -p "$2" && realpath "$2")
HERE=$(dirname "$(realpath "$0")")
source "$HERE/../scratch_tree.sh"
scratch_tree "$1"
# The movie host is served files of the asset tree only, never through a link leading out of
# it: the movies are copied into the scratch tree instead of linked.
find "$A" -name "*.swf" -type l -exec sh -c 'cp --remove-destination "$(readlink -f "$1")" "$1"' _ {} \;
# The first script starts a movie of its own (the window script's StartMovie, held until
# stopped), then the first screen: the movie window stays however long the player takes to
# start, where a splash movie would run out of time on a slow machine.
{ echo "StartMovie('Splash/gamelogo.swf', false, false)"; cat "$A/HiddenObject/script/bypassflash.lua"; } > "$WORK/first.lua"
rm -f "$A/HiddenObject/script/bypassflash.lua"
cp "$WORK/first.lua" "$A/HiddenObject/script/bypassflash.lua"
export KX_MOVIE_CONSOLE=1 WORK SHOTS HERE WM=${WM:-} FULL=${FULL:-}
screen=1280x960x24
if [ -n "$FULL" ]; then
  unset windowed
  screen=1920x1080x24
fi
bash "$HERE/../../support/virtual_x.sh" -s "-screen 0 $screen" bash -c '
  set -u
  log=$WORK/log.txt
  fail() { echo "movie window: $*"; kill -TERM $pid 2>/dev/null; wait $pid 2>/dev/null; exit 1; }
  if [ -n "$WM" ]; then "$WM" > /dev/null 2>&1 & sleep 1; fi
  "$0" > /dev/null 2> "$log" & pid=$!
  win=""
  local_until=$((SECONDS + ${FH_LIMIT:-300})); while [ $SECONDS -lt $local_until ]; do win=$(xdotool search --name "Fernhollow" 2>/dev/null | head -1); [ -n "$win" ] && break; sleep 0.2; done
  [ -n "$win" ] || fail "no game window"
  # The player starts slowly on software rendering: a generous wait for the first movie.
  for _ in $(seq 600); do grep -q "the movie has started" "$log" && break; sleep 0.2; done
  line=$(grep "the movie has started" "$log" | head -1)
  [ -n "$line" ] || fail "no movie started (is the player installed?)"
  movie=$(sed -n "s/.*(window \(0x[0-9a-f]*\)).*/\1/p" <<< "$line")
  [ -n "$movie" ] && [ "$movie" != 0x0 ] || fail "no movie window id in: $line"
  area() { xwininfo -id "$1" | awk "/Absolute upper-left X/ { x = \$4 } /Absolute upper-left Y/ { y = \$4 }
                                     /Width:/ { w = \$2 } /Height:/ { h = \$2 } END { print x, y, w, h }"; }
  same() {  # same LABEL: the movie window over the client area, waiting up to 3 s for it
    local g m
    for _ in $(seq 30); do
      g=$(area "$win"); m=$(area "$movie")
      [ "$g" = "$m" ] && { echo "movie window: $1: over the client area ($m)"; return 0; }
      sleep 0.1
    done
    fail "$1: the movie window is at $m, the game window client area at $g"
  }
  same "at the start"
  if [ -n "$FULL" ]; then
    # The bands beside the middle 800 columns show the movie (its dark green), not black.
    share=$(/usr/bin/python3 "$HERE/grab_screen.py" 260 100 540 980 0 0 0 6 "$SHOTS/movie-window-full.png")
    awk "BEGIN { exit !($share < 0.2) }" || fail "full screen: the movie does not fill the screen (black share $share beside it)"
    echo "movie window: full screen: the movie fills the screen (black share $share beside the middle)"
    kill -TERM $pid 2>/dev/null
    wait $pid; status=$?
    [ $status = 0 ] || fail "the program ended with $status"
    exit 0
  fi
  /usr/bin/python3 "$HERE/grab_screen.py" 0 0 1280 960 0 0 0 0 "$SHOTS/movie-window${WM:+-$WM}.png" > /dev/null
  # Moved (by the window manager when there is one), the movie window goes along.
  xdotool windowmove "$win" 300 200
  sleep 0.5
  same "after a move"
  /usr/bin/python3 "$HERE/grab_screen.py" 0 0 1280 960 0 0 0 0 "$SHOTS/movie-window-moved${WM:+-$WM}.png" > /dev/null
  if [ -n "$WM" ]; then
    clients=$(xprop -root _NET_CLIENT_LIST | sed "s/.*# //")
    [ "$(tr "," "\n" <<< "$clients" | grep -c .)" = 1 ] || fail "the window manager lists more than the game window: $clients"
    [ "$(printf "%d" "$(tr -d " " <<< "$clients")")" = "$(printf "%d" "$win")" ] || fail "the listed window is not the game window: $clients"
    echo "movie window: the task bar lists the game window alone"
  fi
  kill -TERM $pid 2>/dev/null
  wait $pid; status=$?
  [ $status = 0 ] || fail "the program ended with $status"
' "$PROGRAM" || { tail -30 "$WORK/log.txt"; exit 1; }
echo "movie window: placed over the game window${WM:+ under $WM}"
