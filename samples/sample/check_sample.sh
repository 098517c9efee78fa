#!/usr/bin/env bash
# Runs the sample under a virtual X server and drives it with real X input: types a name
# into the dialog's field and clicks OK, opens the dialog again from the screen and
# presses Escape. Each answer must reach the debug log, the frames drawn with the dialog
# open and after the first answer are read back and checked, and SIGTERM must then end
# the sample with status 0.
set -euo pipefail
SAMPLE=$1
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export KESTRELIX_USER_DIR=$WORK/user KESTRELIX_COMMON_DIR=$WORK/common KESTRELIX_DESKTOP_DIR=$WORK/desktop
export KESTRELIX_SAMPLE_FRAME=$WORK/frame.ppm
export WORK

bash "$(dirname "$(realpath "$0")")/../../tests/support/virtual_x.sh" bash -c '
  set -u
  log=$WORK/log.txt
  "$0" 2> "$log" & pid=$!
  wait_for() {  # the n-th line (default 1) in the log that matches, at most 30 s
    for i in $(seq 1 300); do [ "$(grep -c "$1" "$log")" -ge "${2:-1}" ] && return 0; sleep 0.1; done
    echo "timed out waiting for: $1"; return 1
  }
  drive() {
    wait_for "sample: frame written" || return 1
    cp "$KESTRELIX_SAMPLE_FRAME" "$WORK/dialog.ppm"
    sleep 0.3
    wid=$(xdotool search --name "Kestrelix sample" | head -1)
    [ -n "$wid" ] || { echo "no sample window"; return 1; }
    xdotool mousemove --window "$wid" 300 300
    sleep 0.2
    xdotool type --delay 40 "Ada"
    sleep 0.3
    xdotool mousemove --window "$wid" 320 395 click 1          # OK
    wait_for "sample: dialog answered ok" || return 1
    wait_for "sample: frame written" 2 || return 1
    cp "$KESTRELIX_SAMPLE_FRAME" "$WORK/answered.ppm"
    xdotool mousemove --window "$wid" 330 535 click 1          # the screen'"'"'s Dialog button
    wait_for "sample: dialog open" 2 || return 1
    sleep 0.5
    xdotool key Escape
    wait_for "sample: dialog answered cancel" || return 1
  }
  drive; driven=$?
  kill -TERM $pid
  wait $pid; echo "exit status $?" > "$WORK/status"
  cp "$log" "$WORK/sample.log"
  exit $driven
' "$SAMPLE" || { cat "$WORK/sample.log" 2>/dev/null; echo "driving the sample failed"; exit 1; }

cat "$WORK/sample.log"
status=$(cat "$WORK/status" 2>/dev/null || echo "no status")
[ "$status" = "exit status 0" ] || { echo "sample did not exit with 0 on SIGTERM: $status"; exit 1; }
grep -q "sample: dialog answered ok name=Ada" "$WORK/sample.log" || { echo "the typed name did not arrive"; exit 1; }

fails=0
# pixel FRAME X Y R G B: the colour at (X, Y), row 0 at the top, within 3 per channel.
pixel() {
  local off=$((15 + ($3 * 800 + $2) * 3))
  read -r r g b < <(od -An -tu1 -j "$off" -N 3 "$WORK/$1")
  for pair in "$r:$4" "$g:$5" "$b:$6"; do
    local got=${pair%%:*} want=${pair##*:}
    if [ $((got - want)) -gt 3 ] || [ $((want - got)) -gt 3 ]; then
      echo "$1 pixel ($2, $3): got $r $g $b, want $4 $5 $6"; fails=1; return
    fi
  done
}
for frame in dialog.ppm answered.ppm; do
  [ "$(head -c 15 "$WORK/$frame")" = "$(printf 'P6\n800 600\n255\n')" ] || { echo "unexpected header of $frame"; exit 1; }
done
pixel dialog.ppm 10 10 26 51 102         # the screen's background picture, under the dialog
pixel dialog.ppm 300 180 70 90 140       # the dialog panel's title bar
pixel dialog.ppm 230 300 230 228 220     # the panel
pixel dialog.ppm 532 238 250 220 60      # the picture's sun
pixel dialog.ppm 246 320 230 120 40      # the slider's thumb at the start of its rail
pixel dialog.ppm 276 384 70 110 180      # the OK button
pixel answered.ppm 10 10 26 51 102       # the dialog is gone: the background again
pixel answered.ppm 400 60 40 70 130      # the title band
pixel answered.ppm 286 524 70 110 180    # the screen's Dialog button
pixel answered.ppm 790 590 26 51 102     # near the bottom-right corner: the frame is not cut
# ink FRAME X0 Y0 X1 Y1 R G B MIN MINH MAXH: at least MIN pixels of that colour (within 3)
# in [X0, X1) x [Y0, Y1), spanning MINH to MAXH rows: text drawn in two faces and sizes.
ink() {
  local got count height
  got=$(od -An -v -tu1 -j 15 "$WORK/$1" | awk -v x0="$2" -v y0="$3" -v x1="$4" -v y1="$5" \
    -v r="$6" -v g="$7" -v b="$8" '
    function near(a, b) { return a - b <= 3 && b - a <= 3 }
    BEGIN { top = 1e9; bot = -1 }
    { for (i = 1; i <= NF; i++) { c[n % 3] = $i; n++
        if (n % 3) continue
        p = n / 3 - 1; x = p % 800; y = int(p / 800)
        if (x < x0 || x >= x1 || y < y0 || y >= y1) continue
        if (near(c[0], r) && near(c[1], g) && near(c[2], b)) { k++; if (y < top) top = y; if (y > bot) bot = y }
      } }
    END { print k + 0, (k ? bot - top + 1 : 0) }')
  read -r count height <<< "$got"
  if [ "$count" -lt "$9" ] || [ "$height" -lt "${10}" ] || [ "$height" -gt "${11}" ]; then
    echo "$1 text ($2, $3)-($4, $5) in $6 $7 $8: $count pixels over $height rows"; fails=1
  fi
}
ink answered.ppm 30 112 400 172 255 255 0 600 25 48       # the serif title, 48-pixel lines, yellow
ink answered.ppm 30 445 400 500 255 255 255 150 12 24     # the sans line, 24-pixel lines, white
ink answered.ppm 30 445 400 500 255 128 0 20 8 20         # its orange word
# warm FRAME X0 Y0 X1 Y1 MIN: at least MIN yellow-to-red pixels (red over 150, blue under
# 120) in [X0, X1) x [Y0, Y1): the spark fountain, whose colours change as the sparks age.
warm() {
  local count
  count=$(od -An -v -tu1 -j 15 "$WORK/$1" | awk -v x0="$2" -v y0="$3" -v x1="$4" -v y1="$5" '
    { for (i = 1; i <= NF; i++) { c[n % 3] = $i; n++
        if (n % 3) continue
        p = n / 3 - 1; x = p % 800; y = int(p / 800)
        if (x >= x0 && x < x1 && y >= y0 && y < y1 && c[0] > 150 && c[2] < 120) k++
      } }
    END { print k + 0 }')
  [ "$count" -ge "$6" ] || { echo "$1: $count warm pixels in ($2, $3)-($4, $5)"; fails=1; }
}
warm answered.ppm 590 280 780 600 20                      # the spark fountain
[ $fails -eq 0 ] && echo "sample checked: both answers arrived, the frames and the text match"
exit $fails
