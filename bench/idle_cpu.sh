#!/usr/bin/env bash
# CPU time of the running sample program under a virtual X server: the share of one core
# it uses over SECONDS (default 10) seconds, after it has settled, in four cases:
#   still    - the screen alone after the dialog was answered (Escape), nothing moving,
#              no audio device
#   audio    - the same with SDL's dummy audio device open (its mixing thread runs)
#   caret    - the dialog open: its text field's caret blinks (a frame every 333 ms)
#   fountain - the sample as it ships: the spark fountain animates every frame
# Usage: bash bench/idle_cpu.sh [path/to/kx_sample] [SECONDS]
# Build it first (Release):
#   cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build build/rel --target kx_sample
set -euo pipefail
SAMPLE=${1:-build/rel/samples/sample/kx_sample}
SECONDS_RUN=${2:-10}
[ -x "$SAMPLE" ] || { echo "no sample program at $SAMPLE"; exit 1; }
for tool in Xvfb xdotool; do command -v $tool > /dev/null || { echo "$tool is needed"; exit 1; }; done
VIRTUAL_X=$(dirname "$(realpath "$0")")/../tests/support/virtual_x.sh
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export KESTRELIX_USER_DIR=$WORK/user KESTRELIX_COMMON_DIR=$WORK/common KESTRELIX_DESKTOP_DIR=$WORK/desktop

measure() {  # NAME AUDIODRIVER STILL ANSWER
  local name=$1
  SDL_AUDIODRIVER=$2 KESTRELIX_SAMPLE_STILL=$3 ANSWER=$4 SECONDS_RUN=$SECONDS_RUN bash "$VIRTUAL_X" -s "-screen 0 1280x1024x24" bash -c '
    "$0" 2> /dev/null & pid=$!
    sleep 2
    if [ -n "$ANSWER" ]; then xdotool key Escape; sleep 1; fi
    ticks() { awk "{ print \$14 + \$15 }" /proc/$pid/stat; }
    t0=$(ticks); s0=$(date +%s.%N)
    sleep "$SECONDS_RUN"
    t1=$(ticks); s1=$(date +%s.%N)
    kill -TERM $pid; wait $pid || true
    awk -v t="$((t1 - t0))" -v hz="$(getconf CLK_TCK)" -v s0="$s0" -v s1="$s1" \
      "BEGIN { printf \"%.2f\", 100 * t / hz / (s1 - s0) }"
  ' "$SAMPLE" > "$WORK/$name"
  printf '%-9s %6s %% of a core\n' "$name" "$(cat "$WORK/$name")"
}
measure still none 1 1
measure audio dummy 1 1
measure caret none 1 ""
measure fountain none "" ""
