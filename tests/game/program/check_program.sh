#!/usr/bin/env bash
# Whole-program checks of the game under a virtual X server, driven with real X input.
#
#   check_program.sh first-screen FERNHOLLOW SOURCE-DIR XCLOSE
#       The real game with its real assets on a fresh machine (no player): the first
#       screen is drawn and read back; the close box saves (the high-score file is written)
#       and ends it with 0; a second start ends with 0 on SIGTERM.
#   check_program.sh reactions FERNHOLLOW SOURCE-DIR XCLOSE
#       Stand-in menu and game screens: focus loss on the menu opens no pause dialog, on
#       the game screen (which allows it) exactly one; Escape resumes the game; the close box tells the game
#       screen to quit and ends the run with 0.
#   check_program.sh broken-start FERNHOLLOW SOURCE-DIR XCLOSE
#       A first screen script that fails as it starts ends the run with status 1.
set -euo pipefail
MODE=$1 GAME=$2 SRC=$3 XCLOSE=$4
HERE=$SRC/tests/game/program
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export KESTRELIX_USER_DIR=$WORK/user KESTRELIX_COMMON_DIR=$WORK/common KESTRELIX_DESKTOP_DIR=$WORK/desktop
# The movie host may take minutes to start on a machine running many checks at once: the
# game's own half minute would skip the movies there.
export KESTRELIX_MOVIE_HOST_WAIT=${KESTRELIX_MOVIE_HOST_WAIT:-300}
export FERNHOLLOW_CAPTURE_DIR=$WORK/frames
mkdir -p "$FERNHOLLOW_CAPTURE_DIR"

# A resource folder of the game's scripts and fonts with the named fixture laid over them.
fixture_assets() {
  mkdir -p "$WORK/res/assets/HiddenObject/UI"
  cp -rL "$SRC/assets/fonts" "$WORK/res/assets/"
  cp -rL "$SRC/assets/HiddenObject/script" "$WORK/res/assets/HiddenObject/"
  cp -rL "$SRC/assets/HiddenObject/UI/Font" "$WORK/res/assets/HiddenObject/UI/"
  cp -rL "$HERE/$1/." "$WORK/res/assets/"
  export KESTRELIX_RESOURCE_DIR=$WORK/res
}

case $MODE in
  first-screen) ;;
  reactions)
    fixture_assets fixture
    # No name entry: the first start goes straight to the stand-in menu.
    rm -f "$WORK/res/assets/HiddenObject/script/newplayer.lua" ;;
  broken-start) fixture_assets broken ;;
  *) echo "unknown check $MODE"; exit 2 ;;
esac
export WORK GAME XCLOSE MODE HERE

bash "$SRC/tests/support/virtual_x.sh" -s "-screen 0 1024x768x24" bash -c '
  set -u
  log=$WORK/log.txt
  fails=0
  fail() { echo "FAILED: $*"; fails=1; }
  start() {  # starts the game in a window, logging into $log
    : > "$log"
    "$GAME" windowed=1 2>> "$log" >> "$log" & pid=$!
  }
  limit=${FH_LIMIT:-300}  # seconds of the wall clock a wait may take: minutes, never tries
  wait_for() {  # the n-th (default 1) log line matching, at most $limit s
    local until=$((SECONDS + limit))
    while [ $SECONDS -lt $until ]; do
      [ "$(grep -c -- "$1" "$log")" -ge "${2:-1}" ] && return 0
      kill -0 $pid 2>/dev/null || { sleep 0.2; [ "$(grep -c -- "$1" "$log")" -ge "${2:-1}" ] && return 0; break; }
      sleep 0.1
    done
    fail "no log line: $1"; return 1
  }
  window() { xdotool search --onlyvisible --pid $pid 2>/dev/null | head -1; }
  finish() {  # waits for the game to end; its status in $status
    local until=$((SECONDS + limit))
    while [ $SECONDS -lt $until ]; do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
    if kill -0 $pid 2>/dev/null; then fail "still running"; kill -KILL $pid; fi
    wait $pid; status=$?
  }
  # Focus to a window of another program and back: the game goes to the background.
  focus_away() {
    xmessage -title fh-away -geometry 200x50+900+700 away & other=$!
    local until=$((SECONDS + limit))
    while [ $SECONDS -lt $until ]; do xm=$(xdotool search --onlyvisible --name fh-away 2>/dev/null | head -1); [ -n "$xm" ] && break; sleep 0.1; done
    xdotool windowfocus --sync "$xm"; sleep 0.5
    kill $other; wait $other 2>/dev/null
    xdotool windowfocus --sync "$1"; sleep 0.5
  }

  case $MODE in
  first-screen)
    start
    wait_for "screen: " && wait_for "capture: frame" 2
    sleep 1
    cp "$FERNHOLLOW_CAPTURE_DIR/latest.png" "$WORK/first.png" 2>/dev/null || fail "no frame"
    wid=$(window)
    [ -n "$wid" ] || fail "no game window"
    "$XCLOSE" "$wid"
    finish
    [ $status -eq 0 ] || fail "the close box ended the game with $status"
    [ -s "$KESTRELIX_COMMON_DIR/highscores.txt" ] || fail "the high scores were not saved on close"
    python3 "$HERE/frame_check.py" "$WORK/first.png" size 800 600 || fails=1
    python3 "$HERE/frame_check.py" "$WORK/first.png" varied 8 || fails=1
    grep "screen: " "$log" | head -3
    rm -f "$KESTRELIX_COMMON_DIR/highscores.txt"
    start
    wait_for "capture: frame"
    kill -TERM $pid
    finish
    [ $status -eq 0 ] || fail "SIGTERM ended the game with $status"
    [ -s "$KESTRELIX_COMMON_DIR/highscores.txt" ] || fail "the high scores were not saved on SIGTERM"
    ;;
  reactions)
    start
    wait_for "screen: mainmenu" && wait_for "capture: frame"
    wid=$(window)
    focus_away "$wid"
    sleep 0.5
    grep -q "screen: pausemenu" "$log" && fail "focus loss on the menu opened the pause dialog"
    until=$((SECONDS + limit))  # the first click may come before the window takes input
    while [ $SECONDS -lt $until ]; do
      xdotool mousemove --window "$wid" 400 300 click 1
      look=$((SECONDS + 5))
      while [ $SECONDS -lt $look ]; do grep -q "screen: thegame" "$log" && break 2; sleep 0.1; done
    done
    wait_for "screen: thegame"
    focus_away "$wid"
    wait_for "script: game got simplepause" && wait_for "screen: pausemenu"
    focus_away "$wid"  # the dialog is on top now: nothing more opens
    sleep 0.5
    [ "$(grep -c "screen: pausemenu" "$log")" -eq 1 ] || fail "a second pause dialog opened"
    xdotool key --window "$wid" Escape
    wait_for "script: game got resume" && wait_for "screen: thegame" 2
    "$XCLOSE" "$wid"
    finish
    wait_for "script: game got quit"
    [ $status -eq 0 ] || fail "the close box ended the game with $status"
    ;;
  broken-start)
    start
    finish
    [ $status -eq 1 ] || fail "a broken first screen ended the game with $status, not 1"
    grep -q "did not start" "$log" || fail "no debug line for the broken first screen"
    ;;
  esac
  cp "$log" "$WORK/game.log"
  exit $fails
' || { echo "--- the game's log:"; cat "$WORK/game.log" 2>/dev/null || cat "$WORK/log.txt"; exit 1; }
echo "$MODE checked"
