#!/usr/bin/env bash
# The game against LÖVE 11 drawing the same room, both measured from outside by the same
# counters, under a virtual X server (Mesa's software GL) with dummy audio:
#   - a preload shim (bench/frame_counter.c) on SDL_GL_SwapWindow counts frames and OpenGL
#     draw calls, and notes when the first frame with content (not all black) is shown;
#   - /proc/PID/stat gives the processor time, /proc/PID/status its peak (VmHWM).
# The room is the game flow's first hidden-object scene (the Study): its sky scrolling, the
# room, all its objects, the HUD frame and its music streaming. The engine plays it as a
# returning player does (the splash skipped, New Game, the story paged, the load screen
# left, the "How to Play" dialog closed) and the room then stands still, nothing over it;
# LÖVE draws the same pictures at the same pace (bench/love_scene/, 60 frames a second).
#
# Each run starts both programs one after the other (interleaved) and every ratio is taken
# pair by pair; the medians over RUNS runs are printed:
#   launch        launch to the first frame with content (the engine: its first screen; LÖVE:
#                 the room), and the black frames shown before it
#   frame rate    frames a second in the room standing still (goal: the display's pace, 60)
#   CPU / frame   processor time of the room over SECS seconds / frames drawn
#   memory        peak resident size (VmHWM) after SECS seconds in the room
#   idle          the engine's main menu standing still, share of a core over SECS s; LÖVE
#                 drawing the room once and waiting for events
#   draws/frame   OpenGL draw calls a frame in the room
#
# Usage: bash bench/game_bench.sh [path/to/fernhollow] [path/to/fh_state]
# Build first (Release): cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release &&
#   cmake --build build/release --target fernhollow; fh_state comes from a tree built with
#   tests (default: build/release's, else build/test's). LÖVE: apt-get install love.
# RUNS (default 5) and SECS (default 10) set the number of runs and the measured window.
set -uo pipefail
HERE=$(dirname "$(realpath "$0")")
PROGRAM=${1:-$HERE/../build/release/game/fernhollow}
STATE=${2:-}
if [ -z "$STATE" ]; then
  for s in "$(dirname "$PROGRAM")/../tests/game/playthrough/fh_state" "$HERE/../build/test/tests/game/playthrough/fh_state"; do
    [ -x "$s" ] && { STATE=$s; break; }
  done
fi
[ -x "$STATE" ] || { echo "no fh_state program (build a tree with tests, or name it)"; exit 1; }
export FH_STATE_PROGRAM=$STATE
RUNS=${RUNS:-5}
SECS=${SECS:-10}
command -v love > /dev/null || { echo "LÖVE is needed for the comparison: apt-get install love"; exit 1; }
source "$HERE/../tests/game/playthrough/fhdriver.sh"
fh_init "$PROGRAM" || exit 1
fh_xserver || exit 1
# Frames are read back only on request (fh_shot): the capture stays off for measuring.
unset FERNHOLLOW_CAPTURE_DIR
SHIM=$FH_WORK/frame_counter.so
cc -shared -fPIC -O2 -o "$SHIM" "$HERE/frame_counter.c" -ldl || { echo "cannot build the counter shim"; exit 1; }
LEVEL=$(python3 - "$FH_A/gameflow.xml" <<'PY'
import re, sys
for script, info in re.findall(r'<Script>\s*([^<]*?)\s*</Script>\s*<Information>\s*([^<]*?)\s*</Information>', open(sys.argv[1]).read()):
    if 'hiddenobjectgame' in script.lower():
        print(info)
        break
PY
)
[ -n "$LEVEL" ] || { echo "no hidden-object scene in the game flow"; exit 1; }
MENU_NEWGAME=(625 193)
SCENE_HUD=(400 585)

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null; }
hwm_kb() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status" 2>/dev/null; }
now_ns() { date +%s%N; }
# The shim's counters: frames draws first-content-ns black-frames.
counters() {
  python3 -c "
import struct, sys
try: data = open(sys.argv[1], 'rb').read(32)
except OSError: data = b''
print(*(struct.unpack('4Q', data) if len(data) == 32 else (0, 0, 0, 0)))" "$1"
}
field() { counters "$1" | cut -d' ' -f"$2"; }
# Over SECS seconds: "cpu-ms frames draws wall-s" of PID with counters FILE.
window() {
  local pid=$1 file=$2 t0 t1 s0 s1 f0 f1 d0 d1
  t0=$(ticks "$pid"); f0=$(field "$file" 1); d0=$(field "$file" 2); s0=$(now_ns)
  sleep "$SECS"
  t1=$(ticks "$pid"); f1=$(field "$file" 1); d1=$(field "$file" 2); s1=$(now_ns)
  python3 -c "print('%.1f %d %d %.3f' % (1000.0 * ($t1 - $t0) / $(getconf CLK_TCK), $f1 - $f0, $d1 - $d0, ($s1 - $s0) / 1e9))"
}
wait_content() {  # FILE START-NS: launch ms once the first frame with content came
  local i first
  for i in $(seq 1 600); do
    first=$(field "$1" 3)
    [ -n "$first" ] && [ "$first" != 0 ] && { echo $(( (first - $2) / 1000000 )); return 0; }
    sleep 0.05
  done
  echo none
}
wait_screen() {  # NAME SECS [KEY-OR-CLICK...]: waits, pressing the action every second
  local name=$1 secs=$2 i
  shift 2
  for i in $(seq 1 "$secs"); do
    [ "$(top_screen)" = "$name" ] && return 0
    kill -0 "$FH_PID" 2>/dev/null || return 1
    [ $# -gt 0 ] && "$@"
    sleep 1
  done
  [ "$(top_screen)" = "$name" ]
}
find_window() {
  local _
  for _ in $(seq 1 100); do
    FH_WID=$(xdotool search --onlyvisible --pid "$FH_PID" 2>/dev/null | head -1)
    [ -n "$FH_WID" ] && return 0
    sleep 0.1
  done
  return 1
}

# One run of the engine: "launch-ms black-frames idle-% study-fps cpu-ms/frame peak-kB draws/frame".
engine_run() {
  local file=$FH_WORK/engine.counters start out
  fail() { fh_fail "$@" >&2; return 1; }
  trap '[ -n "${FH_PID:-}" ] && kill -KILL "$FH_PID" 2>/dev/null' EXIT
  rm -f "$file"
  # A returning player without a saved game, the same at every run.
  rm -rf "$FH_WORK/user" "$FH_WORK/common"
  mkdir -p "$FH_WORK/user" "$FH_WORK/common"
  "$FH_STATE_PROGRAM" --seed Bench 10 > /dev/null 2>&1 || fail "cannot seed a player" || return 1
  FH_RUN=$((FH_RUN + 1))
  echo "=== run $FH_RUN" >> "$FH_LOG"
  FH_FROM=$(wc -l < "$FH_LOG")
  start=$(now_ns)
  FH_COUNTERS=$file LD_PRELOAD=$SHIM windowed=1 "$PROGRAM" 2>> "$FH_LOG" &
  FH_PID=$!
  local launch; launch=$(wait_content "$file" "$start")
  local black; black=$(field "$file" 4)
  find_window || fail "no game window" || return 1
  # A returning player: the splash (a click skips a movie), then the main menu.
  wait_screen mainmenu 60 fh_click 400 300 0.1 || fail "the main menu did not come" || return 1
  xdotool mousemove --window "$FH_WID" 5 5
  sleep 5
  read -r idle_ms _ _ idle_s < <(window "$FH_PID" "$file")
  local idle; idle=$(python3 -c "print('%.2f' % ($idle_ms / 10.0 / $idle_s))")
  fh_click "${MENU_NEWGAME[@]}" 1
  # The opening story, paged with Return until the room's screen comes.
  wait_screen thegame 60 fh_key Return || fail "the room did not come" || return 1
  # The load screen is left with a click; "How to Play" then opens over the room, and its
  # default button (Return) closes it. The room must then be on top, alone, for 3 s (15 s
  # when no help came: a player who has seen it).
  local i still=0 help=0
  for i in $(seq 1 60); do
    [ "$(fh_count '^screen: helpdialog')" -gt 0 ] && help=1
    if [ "$(top_screen)" = thegame ]; then
      still=$((still + 1))
      [ $still -ge 3 ] && [ $help = 1 ] && break
      [ $still -ge 15 ] && break
      fh_click "${SCENE_HUD[@]}" 0.1
    else
      still=0
      fh_key Return
    fi
    sleep 1
  done
  [ "$(top_screen)" = thegame ] || fail "the room never stood alone (on top: $(top_screen))" || return 1
  xdotool mousemove --window "$FH_WID" 400 300
  sleep 3
  read -r cpu frames draws secs < <(window "$FH_PID" "$FH_WORK/engine.counters")
  local peak; peak=$(hwm_kb "$FH_PID")
  fh_stop > /dev/null
  python3 -c "
f = max($frames, 1)
print('$launch $black $idle %.1f %.2f $peak %.1f' % ($frames / $secs, $cpu / f, $draws / f))"
}

# One run of LÖVE on the same room: "launch-ms black-frames fps cpu-ms/frame peak-kB draws/frame".
love_run() {
  local file=$FH_WORK/love.counters start pid
  rm -f "$file"
  start=$(now_ns)
  FH_COUNTERS=$file LD_PRELOAD=$SHIM FH_ASSETS_DIR=$FH_A FH_LEVEL=$FH_A/$LEVEL ALSOFT_DRIVERS=null \
    love "$HERE/love_scene" > /dev/null 2>&1 &
  pid=$!
  local launch; launch=$(wait_content "$file" "$start")
  local black; black=$(field "$file" 4)
  sleep 3
  read -r cpu frames draws secs < <(window "$pid" "$file")
  local peak; peak=$(hwm_kb "$pid")
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  python3 -c "
f = max($frames, 1)
print('$launch $black %.1f %.2f $peak %.1f' % ($frames / $secs, $cpu / f, $draws / f))"
}

# LÖVE standing still: the room drawn once, then waiting for events; share of a core.
love_idle() {
  local file=$FH_WORK/love-idle.counters pid
  FH_COUNTERS=$file LD_PRELOAD=$SHIM FH_MODE=idle FH_ASSETS_DIR=$FH_A FH_LEVEL=$FH_A/$LEVEL ALSOFT_DRIVERS=null \
    love "$HERE/love_scene" > /dev/null 2>&1 &
  pid=$!
  sleep 5
  read -r ms _ _ secs < <(window "$pid" "$file")
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  python3 -c "print('%.2f' % ($ms / 10.0 / $secs))"
}

echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg); $(nproc) cores; room: $LEVEL"
RESULTS=$FH_WORK/results
: > "$RESULTS"
for run in $(seq 1 "$RUNS"); do
  e=$(engine_run) || { echo "run $run: the engine's run failed"; exit 1; }
  l=$(love_run)
  li=$(love_idle)
  echo "run $run: engine $e | LÖVE $l idle $li" | tee -a "$RESULTS"
done
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"

python3 - "$RESULTS" <<'PY'
import statistics, sys
rows = []
for line in open(sys.argv[1]):
    engine, love = line.split(': engine ', 1)[1].split(' | LÖVE ')
    love, idle = love.split(' idle ')
    e = engine.split()
    l = love.split()
    rows.append(dict(
        e_launch=e[0], e_black=int(e[1]), e_idle=float(e[2]), e_fps=float(e[3]), e_cpu=float(e[4]), e_mem=int(e[5]),
        e_draws=float(e[6]), l_launch=l[0], l_black=int(l[1]), l_fps=float(l[2]), l_cpu=float(l[3]),
        l_mem=int(l[4]), l_draws=float(l[5]), l_idle=float(idle)))

def med(key):
    return statistics.median(r[key] for r in rows)

def ratio(a, b):
    pairs = [float(r[a]) / float(r[b]) for r in rows
             if r[a] != 'none' and r[b] != 'none' and float(r[b]) > 0]
    return statistics.median(pairs) if pairs else float('nan')

def ms(key):
    v = [float(r[key]) for r in rows if r[key] != 'none']
    return statistics.median(v) if v else float('nan')

print(f"\nmedians of {len(rows)} interleaved runs (ratios pair by pair)")
print(f"{'measure':<44}{'engine':>12}{'LÖVE':>12}{'engine/LÖVE':>13}  goal")
print(f"{'launch to the first frame with content (s)':<44}{ms('e_launch') / 1000:>12.2f}{ms('l_launch') / 1000:>12.2f}"
      f"{ratio('e_launch', 'l_launch'):>13.2f}  <= 1.5, no black first frame")
print(f"{'  black frames before it':<44}{med('e_black'):>12.0f}{med('l_black'):>12.0f}")
print(f"{'the room standing still: frames a second':<44}{med('e_fps'):>12.1f}{med('l_fps'):>12.1f}"
      f"{'':>13}  the display's pace (60)")
print(f"{'CPU per frame in the room (ms)':<44}{med('e_cpu'):>12.2f}{med('l_cpu'):>12.2f}"
      f"{ratio('e_cpu', 'l_cpu'):>13.2f}  <= 1.0")
print(f"{'peak memory in the room (MB)':<44}{med('e_mem') / 1024:>12.0f}{med('l_mem') / 1024:>12.0f}"
      f"{ratio('e_mem', 'l_mem'):>13.2f}  <= 1.2")
print(f"{'standing still, % of a core (menu / LÖVE)':<44}{med('e_idle'):>12.2f}{med('l_idle'):>12.2f}"
      f"{ratio('e_idle', 'l_idle'):>13.2f}  < 1 %")
print(f"{'OpenGL draw calls a frame in the room':<44}{med('e_draws'):>12.1f}{med('l_draws'):>12.1f}")
PY
