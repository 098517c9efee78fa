#!/usr/bin/env bash
# check_window.sh PROGRAM DESKTOP-ENTRY
# Under openbox on a virtual X server (a missing tool skips the check, and fails it in CI),
# a first start, full screen: the window's class (WM_CLASS) is the desktop entry's StartupWMClass and its id, and
# the window carries the game's 128 px icon (_NET_WM_ICON). Then a second copy on the same
# player folder says "already running": while its message shows and after it is closed, the
# first copy's window stays as it was, full screen and not minimised.
set -uo pipefail
HERE=$(dirname "$(realpath "$0")")
PROGRAM=$1 DESKTOP=$2
source "$HERE/../playthrough/fhdriver.sh"
fh_need Xvfb xdotool xprop openbox
fh_init "$PROGRAM" || exit 1
unset FERNHOLLOW_CAPTURE_DIR
fh_xserver || exit 1
openbox > "$FH_WORK/openbox.log" 2>&1 & wm_pid=$!
second_pid=
stop_all() {
  [ -n "$second_pid" ] && kill -KILL "$second_pid" 2>/dev/null
  kill "$wm_pid" 2>/dev/null
}
trap 'stop_all; fh_cleanup' EXIT

# until SECONDS-LIMIT CMD...: runs CMD every tenth of a second until it succeeds or the
# time is up.
until_within() {
  local deadline=$((SECONDS + $1)); shift
  while ! "$@"; do
    [ $SECONDS -ge $deadline ] && return 1
    sleep 0.1
  done
}
# The state of the first copy's window: "Normal full-screen" when it is as it should be.
window_state() {
  local state net
  state=$(xprop -id "$FH_WID" WM_STATE 2>/dev/null | sed -n 's/.*window state: //p')
  net=$(xprop -id "$FH_WID" _NET_WM_STATE 2>/dev/null)
  case $net in *_NET_WM_STATE_FULLSCREEN*) echo "$state full-screen" ;; *) echo "$state windowed" ;; esac
}
is_as_it_was() { [ "$(window_state)" = "Normal full-screen" ]; }

# The first copy, full screen.
FH_RUN=1
FH_FROM=0
"$PROGRAM" 2>> "$FH_LOG" &
FH_PID=$!
fh_wait "^screen: newplayer" 1 120 || exit 1
find_window() { FH_WID=$(xdotool search --onlyvisible --pid "$FH_PID" 2>/dev/null | head -1); [ -n "$FH_WID" ]; }
until_within 60 find_window || { fh_fail "no game window"; exit 1; }
until_within 60 is_as_it_was || { fh_fail "the first copy's window is $(window_state)"; exit 1; }

# Its class and icon.
fails=0
class=$(xprop -id "$FH_WID" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = //p')
wanted=$(sed -n 's/^StartupWMClass=//p' "$DESKTOP")
echo "WM_CLASS $class; the desktop entry's StartupWMClass $wanted"
[ -n "$wanted" ] || { echo "FAILED: the desktop entry names no StartupWMClass"; fails=1; }
[ "$wanted" = "$(basename "$DESKTOP" .desktop)" ] || { echo "FAILED: StartupWMClass is not the desktop id"; fails=1; }
[ "$class" = "\"$wanted\", \"$wanted\"" ] || { echo "FAILED: the window's class is not the desktop entry's"; fails=1; }
xprop -id "$FH_WID" -notype _NET_WM_ICON > "$FH_WORK/icon.txt" 2>&1
icon=$(grep -o -m1 -E "Icon \([0-9]+ x [0-9]+\)|= [0-9]+, [0-9]+" "$FH_WORK/icon.txt")
echo "_NET_WM_ICON: ${icon:-none}"
case $icon in "Icon (128 x 128)"|"= 128, 128") ;; *) echo "FAILED: the window has no 128 px icon"; fails=1 ;; esac
# A picture, not a blank square: the icon's rendering holds several shades.
[ "$(tail -n +3 "$FH_WORK/icon.txt" | fold -w1 | sort -u | wc -l)" -ge 3 ] || { echo "FAILED: the icon is blank"; fails=1; }

# A second copy on the same player folder.
"$PROGRAM" > "$FH_WORK/second.txt" 2>&1 &
second_pid=$!
said() { grep -q "Fernhollow is already running" "$FH_WORK/second.txt"; }
until_within 120 said || { cat "$FH_WORK/second.txt"; fh_fail "the second copy did not say it is already running"; exit 1; }
# The message takes the focus (openbox gives it to a new window).
message_focused() {
  local focus
  focus=$(xdotool getwindowfocus 2>/dev/null) || return 1
  [ -n "$focus" ] && [ "$focus" != "$FH_WID" ] && [ "$focus" != 1 ]
}
until_within 60 message_focused || { fh_fail "the second copy's message did not take the focus"; exit 1; }
sleep 2
echo "while the message shows, the first copy's window is $(window_state)"
is_as_it_was || { echo "FAILED: the message changed the first copy's window"; fails=1; }

# The message closed as a player closes it: Return on its OK button.
xdotool key Return
ended() { ! kill -0 "$second_pid" 2>/dev/null; }
if ! until_within 60 ended; then
  echo "(the message did not close on Return; the second copy is ended)"
  kill -TERM "$second_pid"
fi
wait "$second_pid"; echo "the second copy ended with $?"
second_pid=
sleep 2
echo "after the message, the first copy's window is $(window_state)"
until_within 30 is_as_it_was || { echo "FAILED: the first copy's window did not stay as it was"; fails=1; }
fh_stop || exit 1
[ "$FH_STATUS" = 0 ] || { echo "FAILED: the first copy ended with $FH_STATUS"; fails=1; }
[ $fails -eq 0 ] && echo "the window is the menu entry's, and a second copy leaves it as it was"
exit $fails
