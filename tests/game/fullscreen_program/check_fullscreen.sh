#!/usr/bin/env bash
# check_fullscreen.sh PROGRAM WM SHOTS FH_STATE
# A first start (no player yet: full screen) on a 1920x1080 virtual X server, with no
# window manager (WM=none) or under openbox (WM=openbox; a missing tool skips the check, and fails it in CI). The
# game window must cover the screen, and the screen, read from the X server itself, must
# show the playfield scaled up to the screen's height and letterboxed in its middle, black
# around it (with no window manager to enlarge it, the game sizes the window itself); a
# name typed and a click where the OK button shows must create the player. Then Alt+Enter
# takes the main menu out of full screen and back, and each time the screen must show what
# the game shows when it draws the whole window afresh.
set -uo pipefail
HERE=$(dirname "$(realpath "$0")")
PROGRAM=$1 WM=$2
SHOTS=$(mkdir -p "$3" && realpath "$3")
export FH_STATE_PROGRAM=$4
source "$HERE/../playthrough/fhdriver.sh"
fh_need Xvfb xdotool xwd
[ "$WM" = none ] || fh_need "$WM"
fh_init "$PROGRAM" || exit 1
unset FERNHOLLOW_CAPTURE_DIR

fifo=$FH_WORK/displayfd
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -br -nolisten tcp 3> "$fifo" 2> "$FH_WORK/xvfb.log" &
FH_XPID=$!
read -r -t 20 display < "$fifo" || { echo "the virtual X server did not start"; exit 1; }
export DISPLAY=:$display
wm_pid=
if [ "$WM" != none ]; then
  "$WM" > /dev/null 2>&1 & wm_pid=$!
  sleep 2
fi
stop_wm() { [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null; }

# Not windowed: the first start is full screen.
FH_RUN=1
FH_FROM=0
"$PROGRAM" 2>> "$FH_LOG" &
FH_PID=$!
fh_wait "^screen: newplayer" 1 || { stop_wm; exit 1; }
until=$((SECONDS + FH_LIMIT))
while [ $SECONDS -lt $until ]; do
  FH_WID=$(xdotool search --onlyvisible --pid "$FH_PID" 2>/dev/null | head -1)
  [ -n "$FH_WID" ] && break
  sleep 0.1
done
[ -n "$FH_WID" ] || { fh_fail "no game window"; stop_wm; exit 1; }
sleep 3

# The window as the X server has it, and where the playfield must show: scaled to fill
# the screen's height, in its middle.
eval "$(xdotool getwindowgeometry --shell "$FH_WID")"   # X Y WIDTH HEIGHT
read -r SW SH < <(xdotool getdisplaygeometry)
read -r BX BY BW BH SCALE < <(python3 -c "
s = min($SW / 800, $SH / 600)
w, h = round(800 * s), round(600 * s)
print(($SW - w) // 2, ($SH - h) // 2, w, h, s)")
echo "window ${WIDTH}x${HEIGHT}+$X+$Y on a ${SW}x${SH} screen; the playfield must show at ${BW}x${BH}+$BX+$BY"
covers=1
[ "$WIDTH" = "$SW" ] && [ "$HEIGHT" = "$SH" ] && [ "$X" = 0 ] && [ "$Y" = 0 ] || covers=0
shot=$SHOTS/fullscreen-$WM
xwd -root -silent > "$shot.xwd" || { fh_fail "no screen image"; stop_wm; exit 1; }
python3 "$HERE/xscreen.py" png "$shot.xwd" "$shot.png"
python3 "$HERE/xscreen.py" letterbox "$shot.xwd" "$BX" "$BY" "$BW" "$BH" || { fh_fail "the playfield is not letterboxed in the middle"; stop_wm; exit 1; }
rm -f "$shot.xwd"
[ $covers = 1 ] || { fh_fail "the full-screen window does not cover the screen (screen in $shot.png)"; stop_wm; exit 1; }

# A name, then a click where the OK button shows (its centre at 400, 391 of the playfield).
xdotool type --delay 60 --window "$FH_WID" "Kiosk"
sleep 0.5
read -r cx cy < <(python3 -c "print(round($BX - $X + 400 * $SCALE), round($BY - $Y + 391 * $SCALE))")
xdotool mousemove --window "$FH_WID" "$cx" "$cy"
sleep 0.3
xdotool click 1
fh_wait "^screen: (mainmenu|FlashContainer|storyscreen|title)" 1 || { stop_wm; exit 1; }
fh_state | grep -q "^player 0 name=Kiosk " || { fh_fail "the click on OK made no player"; stop_wm; exit 1; }
echo "full screen ($WM): letterboxed in the middle, the click on OK made the player; screen in $shot.png"

# On to the main menu (a click skips a movie).
until=$((SECONDS + FH_LIMIT))
while [ $SECONDS -lt $until ] && [ "$(top_screen)" != mainmenu ]; do
  [ "$(top_screen)" = FlashContainer ] && { xdotool mousemove --window "$FH_WID" "$cx" "$cy"; xdotool click 1; }
  kill -0 "$FH_PID" 2>/dev/null || break
  sleep 0.5
done
[ "$(top_screen)" = mainmenu ] || { fh_fail "no main menu"; stop_wm; exit 1; }

# Alt+Enter takes the menu out of full screen and back. Each time, once the window has its
# new size and the screen stands still, the screen must show what the game shows when it
# draws and shows the whole window afresh: that is made to happen by a window put over the
# whole screen and taken away again (what it covered is exposed and drawn again).
xscreen() { python3 "$HERE/xscreen.py" "$@"; }
at_most() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a <= b) }'; }
# settle XWD: waits until two screens a second apart differ in at most 0.5 % of their
# pixels (what animates), and keeps the last in XWD.
settle() {
  local until=$((SECONDS + FH_LIMIT)) before=$FH_WORK/before.xwd
  xwd -root -silent > "$before" || return 1
  while [ $SECONDS -lt $until ]; do
    sleep 1
    xwd -root -silent > "$1" || return 1
    at_most "$(xscreen differ "$1" "$before")" 0.5 && return 0
    cp "$1" "$before"
  done
  fh_fail "the screen never stood still"
}
# redrawn XWD: the screen covered and uncovered, once no pixel of the cover shows any more
# and the screen stands still.
redrawn() {
  xscreen cover || return 1
  local until=$((SECONDS + FH_LIMIT))
  while [ $SECONDS -lt $until ]; do
    settle "$1" || return 1
    [ "$(xscreen covered "$1")" = 0 ] && return 0
  done
  fh_fail "the screen was not drawn again where it was covered"
}
# switch NAME W H [PX PY]: (the pointer put on the New Game button at PX, PY of the window,
# which lights it in a frame shown in part, and the screen standing still) Alt+Enter, until
# the game window is W x H, a mouse move over the menu; then the screen as it stands
# against the screen drawn afresh (kept in SHOTS as switch-WM-NAME.png, -redrawn.png and
# -differ.png, the differing pixels in red).
switch() {
  local name=$1 w=$2 h=$3 until=$((SECONDS + FH_LIMIT)) shot=$SHOTS/switch-$WM-$1
  if [ $# -gt 3 ]; then
    xdotool mousemove --window "$FH_WID" "$4" "$5"
    settle "$shot.xwd" || return 1
  fi
  xdotool key alt+Return  # real key presses: the modifier must be down as SDL sees it
  while [ $SECONDS -lt $until ]; do
    eval "$(xdotool getwindowgeometry --shell "$FH_WID")"
    [ "$WIDTH" = "$w" ] && [ "$HEIGHT" = "$h" ] && break
    sleep 0.2
  done
  [ "$WIDTH" = "$w" ] && [ "$HEIGHT" = "$h" ] || { fh_fail "$name: the window is ${WIDTH}x$HEIGHT, not ${w}x$h"; return 1; }
  settle "$shot.xwd" || return 1
  xdotool mousemove --window "$FH_WID" $((w / 2)) $((h / 2)) mousemove_relative 40 30
  settle "$shot.xwd" && redrawn "$shot-redrawn.xwd" || return 1
  xscreen png "$shot.xwd" "$shot.png"
  xscreen png "$shot-redrawn.xwd" "$shot-redrawn.png"
  local differ
  differ=$(xscreen differ "$shot.xwd" "$shot-redrawn.xwd" "$shot-differ.png")
  rm -f "$shot.xwd" "$shot-redrawn.xwd"
  echo "$name ($WM): ${differ} % of the screen differs from the screen drawn afresh"
  at_most "$differ" 0.5 || { fh_fail "$name: the screen is not what the game draws (in $shot.png, against $shot-redrawn.png; $shot-differ.png)"; return 1; }
}
read -r nx ny < <(python3 -c "print(round($BX + 625 * $SCALE), round($BY + 193 * $SCALE))")
switch windowed 800 600 && switch fullscreen "$SW" "$SH" &&
  switch windowed-lit 800 600 "$nx" "$ny" && switch fullscreen-lit "$SW" "$SH" 625 193 || { stop_wm; exit 1; }

fh_stop || { stop_wm; exit 1; }
stop_wm
echo "full screen ($WM): Alt+Enter out of full screen and back, twice, shows the screen whole each time"
