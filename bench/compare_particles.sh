#!/usr/bin/env bash
# Runs the particle benchmark (bench/particles_bench.cpp) and the same emitter in LÖVE 11
# (bench/love_particles/), each REPS times (default 3), and prints per case the median
# time of one frame of each and the ratio of their live particles per second (above 1:
# the engine is faster); for the empty frame, the ratio of the times (below 1: the engine
# is faster).
#
# Needs the Release benchmark build (see README.md) and Debian's love package, which is
# installed by hand for this comparison only: apt-get install love. Both draw with Mesa's
# software renderer, headless (EGL; SDL's offscreen video driver for LÖVE).
#
# Usage: bash bench/compare_particles.sh [path/to/kx_particles_bench]
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
BENCH=${1:-$HERE/../build/bench/bench/kx_particles_bench}
REPS=${REPS:-3}
command -v love >/dev/null || { echo "love is not installed (apt-get install love)"; exit 1; }
[ -x "$BENCH" ] || { echo "no benchmark program at $BENCH"; exit 1; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
"$BENCH" --benchmark_repetitions="$REPS" --benchmark_report_aggregates_only=true \
  --benchmark_format=json > "$WORK/ours.json"
for _ in $(seq "$REPS"); do
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy love "$HERE/love_particles" 2>/dev/null | grep '^love ' \
    >> "$WORK/love.txt"
done

python3 - "$WORK/ours.json" "$WORK/love.txt" <<'PY'
import json, statistics, sys

ours = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("aggregate_name") == "median":
        ours[b["run_name"].replace("/real_time", "")] = (b["real_time"], b.get("live", 0))

love = {}
for line in open(sys.argv[2]):
    f = line.split()  # love NAME TIME us LIVE live ...
    love.setdefault(f[1], []).append((float(f[2]), int(f[4])))

cases = [("BM_Update/%d", "update/%d"), ("BM_Draw/%d", "draw/%d"), ("BM_UpdateAndDraw/%d", "update_and_draw/%d")]
print("%-22s %14s %14s %8s" % ("case", "engine us", "LOVE us", "ratio"))
for count in (1000, 10000):
    for mine, theirs in cases:
        m, l = ours.get(mine % count), love.get(theirs % count)
        if not m or not l:
            continue
        lt = statistics.median(t for t, _ in l)
        llive = statistics.median(n for _, n in l)
        ratio = (m[1] / m[0]) / (llive / lt)
        print("%-22s %14.1f %14.1f %8.2f" % (theirs % count, m[0], lt, ratio))
# The empty frame has no particles: its ratio is of times, engine / LÖVE (below 1: the
# engine's frame costs less).
m, l = ours.get("BM_EmptyFrame"), love.get("empty_frame")
if m and l:
    lt = statistics.median(t for t, _ in l)
    print("%-22s %14.1f %14.1f %8.2f  (time, engine / LOVE)" % ("empty_frame", m[0], lt, m[0] / lt))
PY
