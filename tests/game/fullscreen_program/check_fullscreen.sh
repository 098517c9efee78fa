#!/usr/bin/env bash
# check_fullscreen.sh PROGRAM WM SHOTS FH_STATE
# A first start (no player yet: full screen) on a 1920x1080 virtual X server, with no
# window manager (WM=none) or under openbox (WM=openbox; a missing tool skips the check, and fails it in CI). The
# game window must cover the screen, and the screen, read from the X server itself, must
# show the playfield scaled up to the screen's height and letterboxed in its middle, black
# around it (with no window manager to enlarge it, the game sizes the window itself); a
# name typed and a click where the OK button shows must create the player.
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
python3 - "$shot.xwd" "$shot.png" "$BX" "$BY" "$BW" "$BH" <<'PY' || { fh_fail "the playfield is not letterboxed in the middle"; stop_wm; exit 1; }
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
h = struct.unpack('>25I', data[:100])
size, width, height, order, bpp, stride, ncolors = h[0], h[4], h[5], h[7], h[11], h[12], h[19]
step = bpp // 8  # 4 bytes a pixel, or 3 (packed) when the server hands out 24 bits
assert step in (3, 4) and stride >= width * step, f'unexpected pixel layout: {h}'
pix = data[size + ncolors * 12:]
def rgb(x, y):
    at = y * stride + x * step
    p = int.from_bytes(pix[at:at + step], 'little' if order == 0 else 'big')
    return (p >> 16) & 255, (p >> 8) & 255, p & 255
# The picture, for a look.
rows = b''.join(b'\0' + bytes(c for x in range(width) for c in rgb(x, y)) for y in range(height))
def chunk(kind, body): return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
open(sys.argv[2], 'wb').write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
                              + chunk(b'IDAT', zlib.compress(rows, 1)) + chunk(b'IEND', b''))
bx, by, bw, bh = map(int, sys.argv[3:7])
lit = lambda c: sum(c) > 60
outside = [rgb(x, y) for y in range(0, height, 5) for x in range(0, width, 5)
           if not (bx - 1 <= x <= bx + bw and by - 1 <= y <= by + bh)]
lit_out = sum(map(lit, outside))
# Each quarter of the playfield shows its part of the screen (a zoomed playfield leaves a
# quarter of the window black), and nothing shows around it.
quarters = []
for qx in (0, 1):
    for qy in (0, 1):
        x0, y0 = bx + qx * bw // 2, by + qy * bh // 2
        samples = [rgb(x, y) for y in range(y0 + 2, y0 + bh // 2 - 2, 7) for x in range(x0 + 2, x0 + bw // 2 - 2, 7)]
        quarters.append(sum(map(lit, samples)) / len(samples))
print('lit in the quarters of the playfield: ' + ' '.join(f'{q:.0%}' for q in quarters) +
      f'; outside {lit_out} lit of {len(outside)}')
sys.exit(0 if min(quarters) > 0.5 and lit_out == 0 else 1)
PY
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
fh_stop || { stop_wm; exit 1; }
stop_wm
fh_state | grep -q "^player 0 name=Kiosk " || { fh_fail "the click on OK made no player"; exit 1; }
echo "full screen ($WM): letterboxed in the middle, the click on OK made the player; screen in $shot.png"
