#!/usr/bin/env bash
# The game as a player runs it, measured under a virtual X server (Mesa's software GL):
#   start      - from launch to the first drawn frame (a returning player: the first
#                screen), median of RUNS starts
#   idle       - the share of one core the main menu takes standing still for 10 s, in
#                front and in the background (another window has the focus)
#   memory     - the peak resident size in the first scene of the game flow, against the
#                decoded size of that scene's pictures (width x height x 4 each)
#   frame      - the scene's frame time (its own frame-rate log, FERNHOLLOW_SHOWFPS) against
#                LÖVE 11 drawing the same pictures: the room, its sky, the 40 first objects,
#                the HUD and a particle emitter (bench/love_scene/)
# Usage: bash bench/game_bench.sh [path/to/fernhollow] [path/to/fh_state]
# Build them first (Release):
#   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release && \
#     cmake --build build/release --target fernhollow fh_state
# The comparison needs Debian's love package, installed by hand for it: apt-get install love
set -uo pipefail
HERE=$(dirname "$(realpath "$0")")
PROGRAM=${1:-$HERE/../build/release/game/fernhollow}
export FH_STATE_PROGRAM=${2:-$(dirname "$PROGRAM")/../tests/game/playthrough/fh_state}
RUNS=${RUNS:-5}
source "$HERE/../tests/game/playthrough/fhdriver.sh"
fh_init "$PROGRAM" || exit 1
fh_xserver || exit 1
"$FH_STATE_PROGRAM" --seed Bench 10 2>/dev/null || { echo "cannot seed a player"; exit 1; }

ticks() { awk '{ print $14 + $15 }' "/proc/$FH_PID/stat"; }
cpu_share() {  # the share of a core over SECS seconds
  local t0 t1 s0 s1
  t0=$(ticks); s0=$(date +%s.%N)
  sleep "$1"
  t1=$(ticks); s1=$(date +%s.%N)
  python3 -c "print('%.2f %%' % (100.0 * ($t1 - $t0) / $(getconf CLK_TCK) / ($s1 - $s0)))"
}

# --- start ----------------------------------------------------------------------------------
times=()
for _ in $(seq "$RUNS"); do
  s0=$(date +%s%N)
  fh_start > /dev/null || exit 1
  # fh_start returns once the first frame is captured; the capture's own line is the mark.
  s1=$(date +%s%N)
  times+=($(( (s1 - s0) / 1000000 )))
  fh_stop
done
start_ms=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (RUNS + 1) / 2 ))p")
echo "start to the first drawn frame: ${start_ms} ms (median of $RUNS: ${times[*]})"

# --- idle -----------------------------------------------------------------------------------
# The frame capture is off here: it reads every drawn frame back.
unset FERNHOLLOW_CAPTURE_DIR
from=$(wc -l < "$FH_LOG")
windowed=1 "$PROGRAM" 2>> "$FH_LOG" & FH_PID=$!
sleep 4
FH_WID=$(xdotool search --onlyvisible --pid "$FH_PID" 2>/dev/null | head -1)
# Past the splash movies (Escape skips one) to the main menu, which then settles.
for _ in $(seq 1 60); do
  tail -n +"$from" "$FH_LOG" | grep -q "^screen: mainmenu" && break
  xdotool key --window "$FH_WID" Escape 2>/dev/null
  sleep 2
done
sleep 5
echo "main menu standing still, in front: $(cpu_share 10) of a core"
xmessage -geometry 200x50+900+700 "another program" 2>/dev/null & other=$!
sleep 1
xdotool windowfocus "$(xdotool search --pid $other 2>/dev/null | head -1)" 2>/dev/null
sleep 2
echo "main menu in the background: $(cpu_share 10) of a core"
kill "$other" 2>/dev/null
fh_stop

# --- memory and frame time in the first scene ------------------------------------------------
export FERNHOLLOW_CAPTURE_DIR=$FH_WORK/capture
read -r index level < <(python3 - "$FH_A/gameflow.xml" <<'PY'
import re, sys
for i, (script, info) in enumerate(re.findall(r'<Script>\s*([^<]*?)\s*</Script>\s*<Information>\s*([^<]*?)\s*</Information>', open(sys.argv[1]).read())):
    if 'hiddenobjectgame' in script.lower():
        print(i, info)
        break
PY
)
count=$(grep -c "<Screen>" "$FH_A/gameflow.xml")
n=$(python3 -c "import math; print(math.ceil(math.sqrt($count)))")
FERNHOLLOW_SHOWFPS=1 fh_start --developer > /dev/null || exit 1
sleep 3
fh_key Escape
sleep 1
fh_key 4
sleep 2
fh_click $(( (index % n) * (800 / n) + 400 / n )) $(( (index / n) * (600 / n) + 300 / n )) 1
for _ in $(seq 1 60); do
  sleep 1
  fh_click 400 585 0.1      # the load screen's "click to begin" (the object list in the scene)
  [ "$(fh_state 2>/dev/null | grep -c "level=$index ")" -gt 0 ] && break
done
sleep 5
fh_key Return             # a tutorial, should one be open
sleep 1
fh_click 400 585 0.1
unset FERNHOLLOW_CAPTURE_DIR
from=$(wc -l < "$FH_LOG")
t0=$(ticks); s0=$(date +%s.%N)
sleep 10
t1=$(ticks); s1=$(date +%s.%N)
fps=$(tail -n +"$from" "$FH_LOG" | sed -n 's/^fps: //p' | sort -n | awk '{ a[NR] = $1 } END { if (NR) print a[int((NR + 1) / 2)] }')
peak=$(awk '/^VmHWM:/ { print $2 }' "/proc/$FH_PID/status")

fh_stop
decoded=$(python3 - "$FH_A" "$FH_A/$level" <<'PY'
import os, re, struct, sys
assets, level = sys.argv[1], sys.argv[2]
text = open(level).read()
names = re.findall(r'<(?:file|Texture)>\s*([^<]*?)\s*</(?:file|Texture)>', text)
total = 0
for name in names:
    for ext in ('.png', '.jpg'):
        path = os.path.join(assets, name + ext)
        if not os.path.exists(path):
            continue
        data = open(path, 'rb').read()
        if data[:8] == b'\x89PNG\r\n\x1a\n':
            w, h = struct.unpack('>II', data[16:24])
        else:  # JPEG: the first start-of-frame marker
            i = 2
            while i < len(data):
                marker, size = data[i + 1], struct.unpack('>H', data[i + 2:i + 4])[0]
                if marker in (0xC0, 0xC1, 0xC2):
                    h, w = struct.unpack('>HH', data[i + 5:i + 9])
                    break
                i += 2 + size
        total += w * h * 4
        break
print(total // 1024)
PY
)
echo "scene $level: peak resident ${peak} kB; its pictures decoded: ${decoded} kB (ratio $(python3 -c "print('%.2f' % ($peak / max(1, $decoded)))"))"
echo "scene frame rate (median of its per-second log): ${fps:-none} fps (paced to at most 60)"
cpu_ms=$(python3 -c "print('%.2f' % (1000.0 * ($t1 - $t0) / $(getconf CLK_TCK) / (${fps:-0} * ($s1 - $s0) or 1)))")
echo "scene processor time per frame: ${cpu_ms} ms"

# --- the same pictures in LÖVE 11 -------------------------------------------------------------
if command -v love > /dev/null; then
  out=$(FH_ASSETS_DIR=$FH_A FH_LEVEL=$FH_A/$level SDL_AUDIODRIVER=dummy timeout 60 love "$HERE/love_scene" 2>/dev/null)
  love_fps=$(sed -n 's/^love fps: //p' <<< "$out")
  love_ms=$(sed -n 's/^love cpu ms per frame: //p' <<< "$out")
  echo "LÖVE 11, the same pictures: ${love_fps:-none} fps (unpaced), ${love_ms:-none} ms of processor time per frame"
  if [ -n "$love_ms" ] && [ -n "$fps" ]; then
    python3 -c "print('processor time per frame, engine / LÖVE: %.2f (below 1: the engine is cheaper)' % ($cpu_ms / $love_ms))"
  fi
else
  echo "love is not installed (apt-get install love): no comparison"
fi
