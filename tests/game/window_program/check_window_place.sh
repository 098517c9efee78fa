#!/usr/bin/env bash
# check_window_place.sh PROGRAM
# Under openbox on a virtual X server (a missing tool skips the check, and fails it in CI),
# a first start in a window: the new player types a name and the game applies the player's
# display mode again. The window must stay where it came up, on the name entry and on the
# main menu after it.
set -uo pipefail
HERE=$(dirname "$(realpath "$0")")
PROGRAM=$1
source "$HERE/../playthrough/fhdriver.sh"
fh_need Xvfb xdotool xwininfo openbox
fh_init "$PROGRAM" || exit 1
fh_xserver || exit 1
openbox > "$FH_WORK/openbox.log" 2>&1 & wm_pid=$!
trap 'kill "$wm_pid" 2>/dev/null; fh_cleanup' EXIT
# openbox has taken the screen once it names itself on the root window.
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
until=$((SECONDS + FH_LIMIT))
until wm_ready; do
  [ $SECONDS -lt $until ] || { echo "FAILED: openbox did not start"; cat "$FH_WORK/openbox.log"; exit 1; }
  sleep 0.1
done

# Where the window's playfield is on the screen, and its size: "X Y WIDTH HEIGHT".
place() {
  xwininfo -id "$FH_WID" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
                                /^ *Width/ { w = $NF } /^ *Height/ { h = $NF } END { print x, y, w, h }'
}
# settle SECS: the place once it has held for SECS seconds (the window manager frames and
# moves a window after the program asks).
settle() {
  local last now since=$SECONDS until=$((SECONDS + FH_LIMIT))
  last=$(place)
  while [ $((SECONDS - since)) -lt "$1" ] && [ $SECONDS -lt $until ]; do
    sleep 0.2
    now=$(place)
    [ "$now" = "$last" ] || { last=$now; since=$SECONDS; }
  done
  echo "$last"
}

fh_start || exit 1
wait_screen newplayer || exit 1
before=$(settle 3)
echo "on the name entry the window is at $before"
fh_type "Wren"
fh_key Return
wait_screen mainmenu || exit 1
after=$(settle 3)
echo "on the main menu the window is at $after"
fh_stop || exit 1
[ "$FH_STATUS" = 0 ] || { echo "FAILED: the program ended with $FH_STATUS"; exit 1; }
fh_state | grep -q "^player 0 name=Wren " || { fh_fail "the name entered made no player"; exit 1; }
[ "$before" = "$after" ] || { echo "FAILED: the window moved from $before to $after after the name was entered"; exit 1; }
echo "the window stays where it came up across the first name entry"
