#!/usr/bin/env bash
# Start-up of the game under a virtual X server (Mesa's software GL, dummy audio):
#   first content - the program's start (its execve) to the first frame with content the X
#                   server shows in its window (bench/first_frame.c, as game_bench.sh
#                   measures the launch: more than half of the window's pixels not black)
#   first black   - how many runs swapped an all-black frame first, and
#   movie libs    - how many runs had the web view's libraries loaded by the first frame
#                   with content, both read back at each swap by a preloaded shim
#                   (bench/firstframe_shim.c)
#   peak memory   - VmHWM of the game's process WAIT seconds after its first content frame
#   all processes - the game and every process under it (the movie host, the web view's
#                   processes), read every half second over those WAIT seconds from
#                   /proc/PID/smaps_rollup: the highest sum of their resident sizes (RSS) and
#                   of their proportional sizes (PSS, each shared page divided among the
#                   processes that map it), and the same for the movie host's processes alone
# for a new player (no player stored: straight to the first screen) and a returning player
# (the splash movies first). Median of RUNS runs each, the two kinds interleaved (KINDS
# names fewer: KINDS=returning for the splash alone).
# Usage: bash bench/startup_bench.sh [path/to/fernhollow]   (a Release build:
#   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release && \
#     cmake --build build/release --target fernhollow kx_movie_player)
set -uo pipefail
HERE=$(dirname "$(realpath "$0")")
PROGRAM=$(realpath "${1:-$HERE/../build/release/game/fernhollow}")
RUNS=${RUNS:-5}
WAIT=${WAIT:-6}
KINDS=${KINDS:-new returning}
WORK=$(mktemp -d)
trap 'kill $XPID 2>/dev/null; rm -rf "$WORK"' EXIT
cc -shared -fPIC -O2 -o "$WORK/firstframe.so" "$HERE/firstframe_shim.c" -ldl || exit 1
cc -O2 -o "$WORK/first_frame" "$HERE/first_frame.c" -lX11 -lXdamage || exit 1

# Two scratch trees: the returning player's start shows the splash (as check_splash.sh
# makes it); the new player's is the tree as it is.
for kind in new returning; do
  mkdir -p "$WORK/$kind/res"
  cp -rs "$(realpath "$(dirname "$PROGRAM")/assets")" "$WORK/$kind/res/assets"
done
A=$WORK/returning/res/assets
# The movie host reads only files inside the asset tree: the movies are copied, not linked
# (a link leads outside it, and the movie would be refused and the splash play no movie).
find "$A" -name "*.swf" -type l -exec sh -c 'cp --remove-destination "$(readlink -f "$1")" "$1"' _ {} \;
rm -f "$A/HiddenObject/script/bypassflash.lua"
cp "$A/HiddenObject/script/mainloop.lua" "$A/HiddenObject/script/bypassflash.lua"

DISPLAY_NUM=:$(( 90 + RANDOM % 100 ))
Xvfb "$DISPLAY_NUM" -screen 0 1024x768x24 -nolisten tcp > /dev/null 2>&1 & XPID=$!
sleep 1
export DISPLAY=$DISPLAY_NUM SDL_AUDIODRIVER=dummy windowed=1

tree() {  # tree PID: PID and every process under it
  local pid=$1 child
  echo "$pid"
  for child in $(cat /proc/"$pid"/task/*/children 2>/dev/null); do tree "$child"; done
}
memory() {  # memory PID...: "RSS PSS COUNT" in kB summed over the processes
  local pid
  for pid in "$@"; do cat /proc/"$pid"/smaps_rollup 2>/dev/null; done |
    awk '/^Rss:/ { r += $2; n++ } /^Pss:/ { p += $2 } END { print r + 0, p + 0, n + 0 }'
}

run() {  # run KIND N: one start; prints "content_ms black movie_libs hwm_kb" and the peaks
         # "all_rss all_pss host_rss host_pss host_processes" in kB
  local kind=$1 out=$WORK/$1-$2.txt
  rm -rf "$WORK/$kind/user" "$WORK/$kind/common"
  KESTRELIX_RESOURCE_DIR=$WORK/$kind/res KESTRELIX_USER_DIR=$WORK/$kind/user \
  KESTRELIX_COMMON_DIR=$WORK/$kind/common KESTRELIX_DESKTOP_DIR=$WORK/$kind/desktop \
  KX_FIRSTFRAME_OUT=$out LD_PRELOAD=$WORK/firstframe.so \
    "$WORK/first_frame" "$out.launch" "$PROGRAM" 2> "$WORK/$kind-$2.log" > /dev/null & local pid=$!
  local until=$((SECONDS + 180))
  while [ $SECONDS -lt $until ] && ! [ -s "$out.launch" ]; do sleep 0.05; done
  local peak="0 0 0 0 0" end=$((SECONDS + WAIT)) all host
  while [ $SECONDS -lt $end ]; do
    all=$(tree $pid); host=$(tail -n +2 <<< "$all")
    peak=$(echo "$peak $(memory $all) $(memory $host)" |
      awk '{ if ($6 > $1) { $1 = $6; $2 = $7 } if ($9 > $3) { $3 = $9; $4 = $10; $5 = $11 } print $1, $2, $3, $4, $5 }')
    sleep 0.5
  done
  local hwm; hwm=$(awk '/VmHWM/ { print $2 }' "/proc/$pid/status" 2>/dev/null)
  kill -TERM $pid 2>/dev/null; wait $pid 2>/dev/null
  grep -h "movie window: .*refused" "$WORK/$kind-$2.log" >&2 && echo "run $2: a movie was refused: the figures are not the splash's" >&2
  echo "$(cut -d' ' -f1 "$out.launch" 2>/dev/null) $(awk '/first_frame_black/ { print $2 }' "$out") \
$(awk '/movie_libs_mapped/ { print $2 }' "$out") ${hwm:-0} $peak"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

declare -A results
for n in $(seq "$RUNS"); do
  for kind in $KINDS; do results[$kind]+="$(run $kind $n)"$'\n'; done
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)   program: $PROGRAM"
for kind in $KINDS; do
  r=${results[$kind]}
  printf '%-9s player: first content %s ms (runs: %s), first frame black in %s of %s, movie libraries loaded at it in %s, peak memory %s MB\n' \
    "$kind" "$(awk 'NF { print $1 }' <<< "$r" | median)" "$(awk 'NF { printf "%s ", $1 }' <<< "$r")" \
    "$(awk 'NF && $2 == 1' <<< "$r" | wc -l)" "$RUNS" "$(awk 'NF && $3 == 1' <<< "$r" | wc -l)" \
    "$(awk 'NF { print $4 }' <<< "$r" | median | awk '{ printf "%.1f", $1 / 1024 }')"
  mb() { awk -v f="$1" 'NF { print $f }' <<< "$r" | median | awk '{ printf "%.0f", $1 / 1024 }'; }
  printf '          all processes at their peak: RSS %s MB, PSS %s MB; the movie host'"'"'s %s processes: RSS %s MB, PSS %s MB (medians; runs, all RSS: %s)\n' \
    "$(mb 5)" "$(mb 6)" "$(awk 'NF { print $9 }' <<< "$r" | median)" "$(mb 7)" "$(mb 8)" \
    "$(awk 'NF { printf "%.0f ", $5 / 1024 }' <<< "$r")"
done
