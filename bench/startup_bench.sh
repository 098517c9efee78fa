#!/usr/bin/env bash
# Start-up of the game under a virtual X server (Mesa's software GL, dummy audio):
#   first content - launch to the first frame that is not all black, read back from the
#                   frame itself by a preloaded shim (bench/firstframe_shim.c) at each swap
#   first black   - how many runs showed an all-black frame first
#   movie libs    - how many runs had the web view's libraries loaded by that frame
#   peak memory   - VmHWM of the process WAIT seconds after its first content frame
# for a new player (no player stored: straight to the first screen) and a returning player
# (the splash movies first). Median of RUNS runs each, the two kinds interleaved.
# Usage: bash bench/startup_bench.sh [path/to/fernhollow]   (a Release build:
#   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release && \
#     cmake --build build/release --target fernhollow kx_movie_player)
set -uo pipefail
HERE=$(dirname "$(realpath "$0")")
PROGRAM=$(realpath "${1:-$HERE/../build/release/game/fernhollow}")
RUNS=${RUNS:-5}
WAIT=${WAIT:-6}
WORK=$(mktemp -d)
trap 'kill $XPID 2>/dev/null; rm -rf "$WORK"' EXIT
cc -shared -fPIC -O2 -o "$WORK/firstframe.so" "$HERE/firstframe_shim.c" -ldl || exit 1

# Two scratch trees: the returning player's start shows the splash (as check_splash.sh
# makes it); the new player's is the tree as it is.
for kind in new returning; do
  mkdir -p "$WORK/$kind/res"
  cp -rs "$(realpath "$(dirname "$PROGRAM")/assets")" "$WORK/$kind/res/assets"
done
A=$WORK/returning/res/assets
rm -f "$A/HiddenObject/script/bypassflash.lua"
cp "$A/HiddenObject/script/mainloop.lua" "$A/HiddenObject/script/bypassflash.lua"

DISPLAY_NUM=:$(( 90 + RANDOM % 100 ))
Xvfb "$DISPLAY_NUM" -screen 0 1024x768x24 -nolisten tcp > /dev/null 2>&1 & XPID=$!
sleep 1
export DISPLAY=$DISPLAY_NUM SDL_AUDIODRIVER=dummy windowed=1

run() {  # run KIND N: one start; prints "content_ms black movie_libs hwm_kb"
  local kind=$1 out=$WORK/$1-$2.txt
  rm -rf "$WORK/$kind/user" "$WORK/$kind/common"
  KESTRELIX_RESOURCE_DIR=$WORK/$kind/res KESTRELIX_USER_DIR=$WORK/$kind/user \
  KESTRELIX_COMMON_DIR=$WORK/$kind/common KESTRELIX_DESKTOP_DIR=$WORK/$kind/desktop \
  KX_FIRSTFRAME_OUT=$out KX_LAUNCH_NS=$(date +%s%N) LD_PRELOAD=$WORK/firstframe.so \
    "$PROGRAM" 2> "$WORK/$kind-$2.log" > /dev/null & local pid=$!
  for _ in $(seq 300); do grep -q first_content_ms "$out" 2>/dev/null && break; sleep 0.05; done
  sleep "$WAIT"
  local hwm; hwm=$(awk '/VmHWM/ { print $2 }' "/proc/$pid/status" 2>/dev/null)
  kill -TERM $pid 2>/dev/null; wait $pid 2>/dev/null
  echo "$(awk '/first_content_ms/ { print $2 }' "$out") $(awk '/first_frame_black/ { print $2 }' "$out") \
$(awk '/movie_libs_mapped/ { print $2 }' "$out") ${hwm:-0}"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

declare -A results
for n in $(seq "$RUNS"); do
  for kind in new returning; do results[$kind]+="$(run $kind $n)"$'\n'; done
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)   program: $PROGRAM"
for kind in new returning; do
  r=${results[$kind]}
  printf '%-9s player: first content %s ms (runs: %s), first frame black in %s of %s, movie libraries loaded at it in %s, peak memory %s MB\n' \
    "$kind" "$(awk 'NF { print $1 }' <<< "$r" | median)" "$(awk 'NF { printf "%s ", $1 }' <<< "$r")" \
    "$(awk 'NF && $2 == 1' <<< "$r" | wc -l)" "$RUNS" "$(awk 'NF && $3 == 1' <<< "$r" | wc -l)" \
    "$(awk 'NF { print $4 }' <<< "$r" | median | awk '{ printf "%.1f", $1 / 1024 }')"
done
