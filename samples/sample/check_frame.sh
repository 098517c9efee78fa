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
[ $fails -eq 0 ] && echo "frame checked: 5 pixels match"
exit $fails
