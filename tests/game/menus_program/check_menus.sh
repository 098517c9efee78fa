#!/usr/bin/env bash
# The menus of the real game under a virtual X server, driven with real X input, with the
# sound written to a file (SDL's disk audio driver).
#
#   1. A fresh start (no player): the name entry, with nothing peeking out beside its
#      dialog; "Ann" is typed and Return creates her, and the main menu greets her.
#   2. Options: the music slider is dragged to its left end and OK stores it.
#   3. The credits, then the high scores, each drawn and read back.
#   4. SIGTERM ends the run with 0.
#   5. A restart greets Ann at once, and with the music stored at 0 the sound written is
#      silence (the first run, with the menu music at its default level, was not silent).
#
# Usage: check_menus.sh FERNHOLLOW SOURCE-DIR. FERNHOLLOW_CHECK_KEEP=DIR keeps the frames.
set -euo pipefail
GAME=$1 SRC=$2
HERE=$SRC/tests/game/menus_program
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export KESTRELIX_USER_DIR=$WORK/user KESTRELIX_COMMON_DIR=$WORK/common KESTRELIX_DESKTOP_DIR=$WORK/desktop
# The movie host may take minutes to start on a machine running many checks at once: the
# game's own half minute would skip the movies there.
export KESTRELIX_MOVIE_HOST_WAIT=${KESTRELIX_MOVIE_HOST_WAIT:-300}
export FERNHOLLOW_CAPTURE_DIR=$WORK/frames
export SDL_AUDIODRIVER=disk
mkdir -p "$FERNHOLLOW_CAPTURE_DIR"
# The game's asset tree, linked file by file, without the splash movies (the check is about
# the menus; a returning player would otherwise sit through them first).
ASSETS=$(realpath "$(dirname "$(realpath "$GAME")")/assets")
mkdir -p "$WORK/res"
cp -rs "$ASSETS" "$WORK/res/assets"
rm -f "$WORK/res/assets/Splash/splash.lua"
export KESTRELIX_RESOURCE_DIR=$WORK/res
export WORK GAME

bash "$SRC/tests/support/virtual_x.sh" -s "-screen 0 1024x768x24" bash -c '
  set -u
  fails=0
  fail() { echo "FAILED: $*"; fails=1; }
  start() {  # $1: the run number; the log and the sound file are named after it
    log=$WORK/log$1.txt
    : > "$log"
    SDL_DISKAUDIOFILE=$WORK/sound$1.raw "$GAME" windowed=1 >> "$log" 2>&1 & pid=$!
  }
  limit=${FH_LIMIT:-300}  # seconds of the wall clock a wait may take: minutes, never tries
  wait_for() {  # the n-th (default 1) log line matching, at most $limit s
    local until=$((SECONDS + limit))
    while [ $SECONDS -lt $until ]; do
      [ "$(grep -c -- "$1" "$log")" -ge "${2:-1}" ] && return 0
      kill -0 $pid 2>/dev/null || break
      sleep 0.1
    done
    fail "no log line: $1"; return 1
  }
  frame() {  # keeps the frame on show as $1.png: the next one written, or after 5 s of a
             # screen that stands still, the last one
    local n i; n=$(grep -c "capture: frame" "$log")
    for i in $(seq 1 50); do [ "$(grep -c "capture: frame" "$log")" -gt "$n" ] && break; sleep 0.1; done
    sleep 0.3
    cp "$FERNHOLLOW_CAPTURE_DIR/latest.png" "$WORK/$1.png" || fail "no frame for $1"
  }
  # The game window, looked up each time: a change of display mode may make a new one.
  window() {
    wid=$(xdotool search --onlyvisible --pid $pid 2>/dev/null | head -1)
    [ -n "$wid" ] || fail "no game window"
  }
  click() { window; xdotool mousemove --window "$wid" "$1" "$2"; sleep 0.3; xdotool click 1; sleep 0.5; }
  finish() {
    kill -TERM $pid
    local until=$((SECONDS + limit))
    while [ $SECONDS -lt $until ]; do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
    if kill -0 $pid 2>/dev/null; then fail "still running"; kill -KILL $pid; fi
    wait $pid; status=$?
    [ $status -eq 0 ] || fail "SIGTERM ended run $1 with $status"
  }

  start 1
  wait_for "capture: frame"
  frame nameentry
  window
  xdotool type --window "$wid" --delay 120 "Ann"
  sleep 0.5
  window
  xdotool key --window "$wid" Return
  wait_for "MainMenu: welcome Ann" && frame menu

  click 625 332                                   # Options
  wait_for "Options: opened"
  window
  xdotool mousemove --window "$wid" 551 245; sleep 0.3
  xdotool mousedown 1; sleep 0.2
  for x in 500 440 380 330 300; do xdotool mousemove --window "$wid" $x 245; sleep 0.1; done
  xdotool mouseup 1; sleep 0.3
  frame options
  click 296 467                                   # OK
  wait_for "Options: stored soundlevel 750, musiclevel 0"

  click 625 468                                   # Credits
  wait_for "TCredits: " && sleep 2 && frame credits
  click 400 557                                   # Back
  click 625 400                                   # High Scores
  wait_for "HiscoresWindow: shown" && frame scores
  click 400 557                                   # Main Menu
  wait_for "MainMenu: welcome Ann" 2
  finish 1

  start 2
  wait_for "MainMenu: welcome Ann" && frame greeted
  sleep 3
  finish 2
  cp "$WORK"/log*.txt "$WORK/keep/" 2>/dev/null
  exit $fails
' || { for f in "$WORK"/log*.txt; do echo "--- $f"; grep -v "^capture: frame" "$f"; done; exit 1; }

fails=0
python3 "$HERE/menus_check.py" frames "$WORK" nameentry menu options credits scores greeted || fails=1
python3 "$HERE/menus_check.py" beside "$WORK/nameentry.png" || fails=1
if [ -f "$ASSETS/HiddenObject/Audio/Music/mainmenumusic.ogg" ]; then
  python3 "$HERE/menus_check.py" sound "$WORK/sound1.raw" heard || fails=1
fi
python3 "$HERE/menus_check.py" sound "$WORK/sound2.raw" silent || fails=1
if [ -n "${FERNHOLLOW_CHECK_KEEP:-}" ]; then mkdir -p "$FERNHOLLOW_CHECK_KEEP"; cp "$WORK"/*.png "$FERNHOLLOW_CHECK_KEEP/"; fi
[ $fails -eq 0 ] || exit 1
echo "menus checked"
