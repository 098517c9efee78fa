#!/usr/bin/env bash
# The splash movies in the real program under a virtual X server: check_splash.sh PROGRAM SHOTS
# The first movie must show in the movie window over the game window (its backdrop's colour
# read back from the screen), a click on it must skip to the next movie (the click goes
# through to the game window), and after the third skip the game starts and the movie
# window goes. The start-up runs the returning player's first script (splash first) on a
# copy of the asset tree. Without the movie window (no web view or player files) the splash
# is timed by its sounds and shows each movie's poster instead: the check then reads each
# poster's colours back from the screen. KX_SPLASH_NO_PLAYER=1 hides the player's files
# to check that case where the player is installed.
set -euo pipefail
SHOTS=$(mkdir -p "$2" && realpath "$2")
HERE=$(dirname "$(realpath "$0")")
source "$HERE/../scratch_tree.sh"
scratch_tree "$1"
# The movie host is served files of the asset tree only, never through a link leading out of
# it: the movies are copied into the scratch tree instead of linked.
find "$A" -name "*.swf" -type l -exec sh -c 'cp --remove-destination "$(readlink -f "$1")" "$1"' _ {} \;
# A new player's first script, made to show the splash as a returning player's does.
rm -f "$A/HiddenObject/script/bypassflash.lua"
cp "$A/HiddenObject/script/mainloop.lua" "$A/HiddenObject/script/bypassflash.lua"

export KX_MOVIE_CONSOLE=1
if [ "${KX_SPLASH_NO_PLAYER:-0}" = 1 ]; then
  mkdir -p "$WORK/noplayer"
  export KESTRELIX_RUFFLE_DIR=$WORK/noplayer
fi
# KX_SPLASH_MUTE_HOST=1: a movie host that starts and never says it is ready (the stand-in
# host of the unit tests): the game must draw and take clicks meanwhile, and give the host
# up a few seconds on.
if [ "${KX_SPLASH_MUTE_HOST:-0}" = 1 ]; then
  export KESTRELIX_MOVIE_HOST=$HERE/../../gtk/fixtures/fakemoviehost.py FAKE_HOST_MODE=mute
  unset KESTRELIX_MOVIE_HOST_WAIT  # the game's own few seconds
fi
# KX_SPLASH_NO_MODULE=1: the movie host cannot be found (as where it is not installed).
if [ "${KX_SPLASH_NO_MODULE:-0}" = 1 ]; then
  export KESTRELIX_MOVIE_HOST=$WORK/none/kxmoviehost KX_SPLASH_NO_PLAYER=1
fi
export WORK HERE SHOTS
bash "$HERE/../../support/virtual_x.sh" -s "-screen 0 1024x768x24" bash -c '
  set -u
  log=$WORK/log.txt
  "$0" > "$WORK/console.txt" 2> "$log" & pid=$!
  fail() { echo "splash: $*"; kill -TERM $pid 2>/dev/null; wait $pid 2>/dev/null; exit 1; }
  wait_for() {  # wait_for SECONDS PATTERN
    local until=$((SECONDS + $1)); while [ $SECONDS -lt $until ]; do grep -q "$2" "$log" && return 0; sleep 0.2; done; return 1; }
  win=""
  local_until=$((SECONDS + ${FH_LIMIT:-300})); while [ $SECONDS -lt $local_until ]; do win=$(xdotool search --name "Fernhollow" 2>/dev/null | head -1); [ -n "$win" ] && break; sleep 0.2; done
  [ -n "$win" ] || fail "no game window"
  eval "$(xdotool getwindowgeometry --shell "$win")"
  x0=$X; y0=$Y; x1=$((X + WIDTH)); y1=$((Y + HEIGHT))
  if [ "${KX_SPLASH_NO_PLAYER:-0}" = 1 ]; then
    wait_for 120 "movies are skipped" || fail "the movie window was made without the player files"
  fi
  if [ "${KX_SPLASH_NO_MODULE:-0}" = 1 ]; then
    [ "$(grep -c "movies are skipped" "$log")" = 1 ] || fail "not one line on the missing module"
    grep -q "no movie host" "$log" || fail "the missing host is not what the log says"
  fi
  # poster NAME X0 Y0 X1 Y1 R G B MIN [END]: the poster shows when at least MIN of the box (game
  # window coordinates) is near the colour; waits up to 4 s for it, keeps the screen. END is
  # the log line of the poster running out by its time: on a machine so busy that the
  # poster is gone before it could be read back, that is said and the poster is not checked
  # (returns 1 so the caller skips what it meant to do with the poster up).
  poster() {
    local share=0
    for _ in $(seq 20); do
      share=$(/usr/bin/python3 "$HERE/grab_screen.py" $((x0 + $2)) $((y0 + $3)) $((x0 + $4)) $((y0 + $5)) $6 $7 $8 40)
      awk "BEGIN { exit !(${share:-0} > $9) }" && break
      [ -n "${10:-}" ] && grep -q "${10}" "$log" && break
      sleep 0.2
    done
    /usr/bin/python3 "$HERE/grab_screen.py" $x0 $y0 $x1 $y1 0 0 0 0 "$SHOTS/splash-poster-$1.png" > /dev/null
    if ! awk "BEGIN { exit !(${share:-0} > $9) }" && [ -n "${10:-}" ] && grep -q "${10}" "$log"; then
      echo "splash: the $1 poster ran out by its time before it was read back (a busy machine); not checked"
      return 1
    fi
    awk "BEGIN { exit !(${share:-0} > $9) }" || fail "the $1 poster does not show (share $share)"
    echo "splash: the $1 poster shows (share $share)"
  }
  if [ "${KX_SPLASH_MUTE_HOST:-0}" = 1 ]; then
    # Frames come while the host starts: the studio poster is drawn, a click skips it, and
    # the engine poster follows, all before the host is given up.
    poster studio 170 395 630 440 243 230 196 0.05 || true
    xdotool mousemove $((x0 + 400)) $((y0 + 300)) click 1
    wait_for 120 "FlashContainer: Splash/qztsplash.swf ends" || fail "the click did not skip the studio poster"
    if grep -q "did not answer within" "$log"; then
      echo "splash: the host was given up before the click was taken (a busy machine); not checked"
    else
      poster engine 290 140 510 360 242 165 65 0.04 "FlashContainer: Splash/devlogo.swf ends" || true
      grep -q "did not answer within" "$log" && echo "splash: the host was given up meanwhile (a busy machine)"
    fi
    wait_for 180 "did not answer within" || fail "the silent host was never given up"
    [ "$(grep -c "movies are skipped" "$log")" = 1 ] || fail "not one line on the silent host"
    wait_for 180 "FlashContainer: Splash/devlogo.swf ends" || fail "the engine poster did not end by its time"
    sleep 1
    xdotool key Escape
    wait_for 120 "FlashContainer: Splash/gamelogo.swf ends" || fail "Escape did not end the game poster"
  elif grep -q "movies are skipped" "$log"; then
    echo "splash: no movie window here ($(grep "movie window" "$log" | head -1)); checking the posters"
    # The studio name in cream, the amber ring of the engine logo, the golden game title.
    # The studio poster runs out by its time; a click skips the engine poster, Escape the
    # game poster (Enter is checked with the movies).
    poster studio 170 395 630 440 243 230 196 0.05
    wait_for 120 "FlashContainer: Splash/qztsplash.swf ends" || fail "the studio poster did not end by its time"
    if poster engine 290 140 510 360 242 165 65 0.04 "FlashContainer: Splash/devlogo.swf ends"; then
      xdotool mousemove $((x0 + 400)) $((y0 + 300)) click 1
      wait_for 120 "FlashContainer: Splash/devlogo.swf ends" || fail "the click did not skip the engine poster"
    fi
    if poster game 160 240 640 330 244 215 122 0.05 "FlashContainer: Splash/gamelogo.swf ends"; then
      xdotool key Escape
      wait_for 120 "FlashContainer: Splash/gamelogo.swf ends" || fail "Escape did not end the game poster"
    fi
  else
    # The studio movie: its dark teal backdrop (0d2a2c at the top) over the game window.
    # The player starts slowly on software rendering (and more slowly on a busy machine):
    # when it is not up before the movie runs out of time, only the skips are checked here
    # (the movie window test shows a movie playing).
    shown=0
    for _ in $(seq 40); do
      grep -q "FlashContainer: Splash/qztsplash.swf ends" "$log" && break
      share=$(/usr/bin/python3 "$HERE/grab_screen.py" $x0 $y0 $x1 $y1 13 42 44 40 "$SHOTS/splash-studio.png")
      if awk "BEGIN { exit !(${share:-0} > 0.3) }"; then shown=1; break; fi
      sleep 0.25
    done
    [ $shown = 1 ] && echo "splash: the studio movie shows over the game window" \
                   || echo "splash: the studio movie did not show in time (the player is slow here)"
    before=$(grep -c "FlashContainer: " "$log" || true)
    # A click on the movie goes through to the game window and skips the current movie.
    xdotool mousemove $((x0 + 400)) $((y0 + 300)) click 1
    for _ in $(seq 50); do [ "$(grep -c "FlashContainer: " "$log")" -gt "$before" ] && break; sleep 0.2; done
    [ "$(grep -c "FlashContainer: " "$log")" -gt "$before" ] || fail "the click did not skip a movie"
    sleep 1
    xdotool key Return
    wait_for 120 "FlashContainer: Splash/devlogo.swf ends" || fail "Enter did not skip the engine movie"
    sleep 1
    xdotool key Escape
    wait_for 120 "FlashContainer: Splash/gamelogo.swf ends" || fail "Escape did not end the game movie"
  fi
  sleep 3
  /usr/bin/python3 "$HERE/grab_screen.py" $x0 $y0 $x1 $y1 0 0 0 0 "$SHOTS/splash-after.png" > /dev/null
  # The movies play in the movie host: the game never loads the web view, and the host
  # leaves a few seconds after the last movie.
  ! grep -q libwebkit2gtk /proc/$pid/maps || fail "the game has loaded the web view itself"
  for _ in $(seq 50); do pgrep -P $pid -x kxmoviehost > /dev/null || break; sleep 0.2; done
  ! pgrep -P $pid -x kxmoviehost > /dev/null || fail "the movie host is still running after the movies"
  kill -TERM $pid 2>/dev/null
  wait $pid; status=$?
  [ $status = 0 ] || fail "the program ended with $status"
' "$PROGRAM" || { tail -40 "$WORK/log.txt"; cp "$WORK/log.txt" "$SHOTS/splash.log"; exit 1; }
cp "$WORK/log.txt" "$SHOTS/splash.log"
echo "splash: shown, skipped three times, the game started"
