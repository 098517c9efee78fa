#!/usr/bin/env bash
# Runs the sample under a virtual X server, reads back its third frame and checks pixels,
# then ends it with SIGTERM, which must give exit status 0.
set -euo pipefail
SAMPLE=$1
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export KESTRELIX_USER_DIR=$WORK/user KESTRELIX_COMMON_DIR=$WORK/common KESTRELIX_DESKTOP_DIR=$WORK/desktop
export KESTRELIX_SAMPLE_FRAME=$WORK/frame.ppm

# xvfb-run runs the sample in the foreground of its own shell; the inner script forwards
# SIGTERM to the sample and reports its status.
xvfb-run -a bash -c '
  "$0" & pid=$!
  for i in $(seq 1 600); do [ -s "$KESTRELIX_SAMPLE_FRAME" ] && break; sleep 0.1; done
  sleep 0.3
  kill -TERM $pid
  wait $pid; echo "exit status $?" > "$KESTRELIX_SAMPLE_FRAME.status"
' "$SAMPLE"

status=$(cat "$WORK/frame.ppm.status" 2>/dev/null || echo "no status")
[ "$status" = "exit status 0" ] || { echo "sample did not exit with 0 on SIGTERM: $status"; exit 1; }
[ -s "$WORK/frame.ppm" ] || { echo "no frame was written"; exit 1; }

header=$(head -c 15 "$WORK/frame.ppm")
[ "$header" = "$(printf 'P6\n800 600\n255\n')" ] || { echo "unexpected frame header"; exit 1; }

fails=0
# pixel X Y R G B: the colour at (X, Y), row 0 at the top, within 3 per channel.
pixel() {
  local off=$((15 + ($2 * 800 + $1) * 3))
  read -r r g b < <(od -An -tu1 -j "$off" -N 3 "$WORK/frame.ppm")
  for pair in "$r:$3" "$g:$4" "$b:$5"; do
    local got=${pair%%:*} want=${pair##*:}
    if [ $((got - want)) -gt 3 ] || [ $((want - got)) -gt 3 ]; then
      echo "pixel ($1, $2): got $r $g $b, want $3 $4 $5"; fails=1; return
    fi
  done
}
pixel 10 10 26 51 102        # background fill
pixel 150 150 255 0 0        # filled rectangle
pixel 350 150 0 255 0        # opaque vertex quad
pixel 550 150 141 154 179    # half-transparent white over the background
pixel 799 599 26 51 102      # bottom-right corner: the frame is not flipped or cut
pixel 680 230 255 128 0      # the picture: opaque quarter
pixel 720 230 13 25 179      # half-transparent blue over the background
pixel 680 270 26 51 102      # transparent quarter: the background shows
pixel 720 270 0 200 0        # opaque quarter, bottom right: the picture is upright
# ink X0 Y0 X1 Y1 R G B MIN MINH MAXH: at least MIN pixels of that colour (within 3) in
# [X0, X1) x [Y0, Y1), spanning MINH to MAXH rows: the text blocks, drawn in two faces and sizes.
ink() {
  local got
  got=$(od -An -v -tu1 -j 15 "$WORK/frame.ppm" | awk -v x0="$1" -v y0="$2" -v x1="$3" -v y1="$4" \
    -v r="$5" -v g="$6" -v b="$7" '
    function near(a, b) { return a - b <= 3 && b - a <= 3 }
    { for (i = 1; i <= NF; i++) { c[n % 3] = $i; n++
        if (n % 3) continue
        p = n / 3 - 1; x = p % 800; y = int(p / 800)
        if (x < x0 || x >= x1 || y < y0 || y >= y1) continue
        if (near(c[0], r) && near(c[1], g) && near(c[2], b)) { k++; if (y < top) top = y; if (y > bot) bot = y }
      } }
    BEGIN { top = 1e9; bot = -1 }
    END { print k + 0, (k ? bot - top + 1 : 0) }')
  read -r count height <<< "$got"
  if [ "$count" -lt "$8" ] || [ "$height" -lt "$9" ] || [ "$height" -gt "${10}" ]; then
    echo "text ($1, $2)-($3, $4) in $5 $6 $7: $count pixels over $height rows"; fails=1
  fi
}
ink 30 220 400 310 255 255 0 800 30 60       # the serif title, 60-pixel lines, yellow
ink 30 460 400 510 255 255 255 150 12 24     # the sans line, 24-pixel lines, white
ink 30 460 400 510 255 128 0 20 8 20         # its orange word
[ $fails -eq 0 ] && echo "frame checked: 9 pixels and 3 stretches of text match"
exit $fails
