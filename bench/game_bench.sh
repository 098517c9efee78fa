#!/usr/bin/env bash
# The game against LÖVE 11 drawing the same pictures, both measured from outside by the same
# counters, under a virtual X server (Mesa's software GL) with dummy audio:
#   - a preload shim (bench/frame_counter.c) on SDL_GL_SwapWindow counts frames, the pixels
#     they show and OpenGL draw calls;
#   - bench/first_frame.c starts a program and watches its windows from the X server: the
#     launch is from the program's start (its execve) to the first frame the server shows
#     with content (more than half of the window's pixels not black);
#   - /proc/PID/task/*/schedstat gives the processor time of all the program's threads,
#     /proc/PID/status its peak resident size (VmHWM).
# Every counter of a program (processor time, frames, draws, the clock) is read in one step
# at each end of a window, so all of them cover the same span.
#
# Each run starts the programs one after the other (interleaved); every ratio is taken pair
# by pair, and min / median / max over RUNS runs are printed:
#   launch        the program's start to the first frame with content, the same pictures
#                 on both sides: a returning player (the engine's first screen is the
#                 splash's first poster, Splash/qztsplash) and a new player (the name dialog
#                 over the plain room: LÖVE draws its two pictures; the engine its texts as
#                 well); how long the window was shown empty before it; the four launches of
#                 a run back to back (engine, LÖVE, engine, LÖVE; LÖVE first every other
#                 run), each program stopped once its frame came, the run queue sampled
#                 every 20 ms during each
#   frame rate    frames a second in the room standing still; LÖVE is paced at the rate the
#                 engine reached in the same run (the engine paces itself to the display)
#   CPU / frame   processor time in the room over SECS seconds / frames drawn
#   memory        peak resident size (VmHWM) after SECS seconds in the room
#   idle          the engine's main menu standing still with its music, share of a core
#                 over SECS s; LÖVE drawing the menu's picture once and waiting for events,
#                 the menu's music streaming
#   draws/frame   OpenGL draw calls a frame in the room
#   mouse         the main menu while the mouse moves over it (mouse_sweep.c: 50 moves a
#                 second, back and forth along a line over the menu's picture where nothing
#                 lights), over
#                 SECS s: share of a core, frames a second and processor time a frame; LÖVE
#                 standing still as above, drawing a frame only when the pointer enters or
#                 leaves a button (where the menu lights one), as the engine does
#   load          the run queue during the launches (their mean) and during the run's
#                 measured windows (/proc/stat's procs_running sampled every 0.2 s by
#                 run_queue.py, the sampler left out; the mean over the samples), and the
#                 1-minute load average at its end
# MENU_ROWS=1 measures the menu's rows alone, LÖVE beside (the room and the launches are left
# out); MENU_ONLY=1 (below) measures the menu alone, with its audio threads; LAUNCH_ONLY=1
# the launches alone (RUNS runs of the four).
# The room is the game flow's first hidden-object scene (the Study): its sky scrolling, the
# room, all its objects, the HUD frame and its music streaming. The engine plays it as a
# returning player does (the splash skipped, New Game, the story paged, the load screen
# left, the "How to Play" dialog closed) and the room then stands still, nothing over it;
# LÖVE (bench/love_scene/) draws the same pictures and streams the same music, the same way:
# its still part (the room and the objects) kept in one canvas, the sky drawn only where it
# shows, the HUD frame and its texts over it each frame.
#
# MENU_ONLY=1 measures the engine's main menu: RUNS windows of SECS s, each the share of a
# core of the whole program and of its audio threads (with their wakes a second), then LÖVE
# standing still with the same music the same way (its share of a core, the ratio), the load
# during the run beside it, then min / median / max. ROOM_ONLY=1 measures the engine's room
# the same way: frames a second, processor time, draw calls and pixels shown a frame, then
# LÖVE drawing the same room at the display's pace (60). LOVE=0 leaves LÖVE out of both (the
# engine's figures alone). In every mode BUSY=1 keeps a busy loop on every core meanwhile
# (BUSY_LOOPS=N: N of them).
#
# Usage: bash bench/game_bench.sh [path/to/fernhollow] [path/to/fh_state]
# Build first (Release): cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
#   -DKX_BUILD_TESTS=ON && cmake --build build/release --target fernhollow fh_state
#   (fh_state: default build/release's, else build/test's). LÖVE: apt-get install love.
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
MENU_ONLY=${MENU_ONLY:-0}
ROOM_ONLY=${ROOM_ONLY:-0}
BUSY=${BUSY:-0}
LOVE=${LOVE:-1}
[ "$LOVE" = 0 ] || command -v love > /dev/null || { echo "LÖVE is needed for the comparison (LOVE=0 leaves it out): apt-get install love"; exit 1; }
source "$HERE/../tests/game/playthrough/fhdriver.sh"
fh_init "$PROGRAM" || exit 1
fh_xserver || exit 1
# Frames are read back only on request (fh_shot): the capture stays off for measuring.
unset FERNHOLLOW_CAPTURE_DIR
SHIM=$FH_WORK/frame_counter.so
cc -shared -fPIC -O2 -o "$SHIM" "$HERE/frame_counter.c" -ldl || { echo "cannot build the counter shim"; exit 1; }
SWEEP=$FH_WORK/mouse_sweep
cc -O2 -o "$SWEEP" "$HERE/mouse_sweep.c" -lX11 || { echo "cannot build the mouse mover"; exit 1; }
FIRST=$FH_WORK/first_frame
cc -O2 -o "$FIRST" "$HERE/first_frame.c" -lX11 -lXdamage || { echo "cannot build the launch watcher (libx11-dev, libxdamage-dev)"; exit 1; }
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
MUSIC=$(sed -n 's:.*<Music>[[:space:]]*\([^<]*[^<[:space:]]\)[[:space:]]*</Music>.*:\1:p' "$FH_A/$LEVEL" | head -1)
MENU_MUSIC=HiddenObject/Audio/Music/mainmenumusic.ogg
# The pictures of the engine's first screens, for LÖVE: the splash's first poster (a
# returning player), the plain room under the name dialog (a new player), the main menu.
FIRST_RETURNING="Splash/qztsplash 0 0"
FIRST_NEW="HiddenObject/UI/Background/menuscreen 0 0;HiddenObject/UI/Background/namedialog 164 144"
MENU_PICTURE="HiddenObject/UI/MainMenu/background 0 0"
# The menu's buttons, where a pointer lights one (x y w h; HiddenObject/script/mainmenu.lua):
# the column of five, the relaxed-mode box, Change Player and Quit.
MENU_BUTTONS="501 167 248 58;501 235 248 58;501 303 248 58;501 371 248 58;501 439 248 58;30 510 300 34;400 536 188 54;600 536 188 54"
# A line over the menu's picture that lights nothing (window pixels, y then x from, to).
MOUSE_LINE=(330 60 420)

# Every counter of PID at one moment: "cpu-ns frames draws pixels wall-ns" (cpu: all its
# threads; the shim's counters from FILE).
snapshot() {
  python3 - "$1" "$2" <<'PY'
import glob, struct, sys, time
pid, path = sys.argv[1], sys.argv[2]
cpu = 0
for f in glob.glob(f'/proc/{pid}/task/*/schedstat'):
    try: cpu += int(open(f).read().split()[0])
    except (OSError, ValueError, IndexError): pass
try: data = open(path, 'rb').read(24)
except OSError: data = b''
counters = struct.unpack('3Q', data) if len(data) == 24 else (0, 0, 0)
print(cpu, *counters, time.time_ns())
PY
}
hwm_kb() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status" 2>/dev/null; }
# The shim's frames so far, read without starting an interpreter.
frames_shown() { od -An -tu8 -N8 "$1" 2>/dev/null | tr -d ' '; }
# The run queue sampled over SECS seconds into RUNQ (run_queue.py), and its mean since the
# last call of run_load (which starts the next run's samples).
RUNQ=$FH_WORK/runq
: > "$RUNQ"
sample_load() { python3 "$HERE/run_queue.py" "$1" "$RUNQ"; }
run_load() {
  python3 -c "
import sys
v = [int(l) for l in open(sys.argv[1]) if l.strip()]
print('%.1f' % (sum(v) / len(v)) if v else 'none')" "$RUNQ"
  : > "$RUNQ"
}

# Over SECS seconds: "cpu-ms frames draws wall-s pixels" of PID with counters FILE.
window() {
  local a b
  a=$(snapshot "$1" "$2")
  sample_load "$SECS"
  b=$(snapshot "$1" "$2")
  python3 -c "
a, b = [int(v) for v in '$a'.split()], [int(v) for v in '$b'.split()]
print('%.2f %d %d %.3f %d' % ((b[0] - a[0]) / 1e6, b[1] - a[1], b[2] - a[2], (b[4] - a[4]) / 1e9, b[3] - a[3]))"
}
wait_launch() {  # OUT: first_frame's "launch-ms empty-ms run-queue" once written (3 min at most)
  local deadline=$(( $(date +%s) + 180 ))
  while [ "$(date +%s)" -lt $deadline ]; do
    [ -s "$1" ] && { cat "$1"; return 0; }
    sleep 0.05
  done
  echo none none none
}
wait_frame() {  # FILE: until the shim counted a frame (2 min at most)
  local deadline=$(( $(date +%s) + 120 )) n
  while [ "$(date +%s)" -lt $deadline ]; do
    n=$(frames_shown "$1")
    [ -n "$n" ] && [ "$n" != 0 ] && return 0
    sleep 0.05
  done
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
# PID FILE WINDOW-ID: "%-of-a-core frames-a-second cpu-ms/frame" while the mouse moves.
mouse_window() {
  local sweep ms frames secs
  "$SWEEP" "$3" "${MOUSE_LINE[@]}" &
  sweep=$!
  sleep 1
  read -r ms frames _ secs _ < <(window "$1" "$2")
  kill "$sweep" 2>/dev/null
  wait "$sweep" 2>/dev/null
  python3 -c "
f = $frames
print('%.2f %.1f %s' % ($ms / 10.0 / $secs, f / $secs, '%.2f' % ($ms / f) if f else 'none'))"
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
# Starts the game with the counter shim; FH_PID is the program. WRAP (an array, empty
# unless set) goes before the program: first_frame and its OUT for a launch.
WRAP=()
engine_start() {
  rm -f "$1"
  FH_RUN=$((FH_RUN + 1))
  echo "=== run $FH_RUN" >> "$FH_LOG"
  FH_FROM=$(wc -l < "$FH_LOG")
  FH_COUNTERS=$1 LD_PRELOAD=$SHIM windowed=1 "${WRAP[@]}" "$PROGRAM" 2>> "$FH_LOG" &
  FH_PID=$!
}

# A fresh player folder: a returning player (seeded by fh_state: a player without a saved
# game, the same at every run) or a new one (none stored).
fresh_player() {
  rm -rf "$FH_WORK/user" "$FH_WORK/common"
  mkdir -p "$FH_WORK/user" "$FH_WORK/common"
  [ "$1" = returning ] || return 0
  # A sanitizer build of the helper may report leaks at its exit: they do not matter here.
  ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0} "$FH_STATE_PROGRAM" --seed Bench 10 > "$FH_WORK/seed.log" 2>&1 || fail "cannot seed a player: $(tail -3 "$FH_WORK/seed.log")"
}

# The engine's launch as a returning or a new player: "launch-ms empty-ms run-queue".
engine_launch() {
  local out=$FH_WORK/engine-launch.out
  rm -f "$out"
  fresh_player "$1" || return 1
  WRAP=("$FIRST" "$out")
  engine_start "$FH_WORK/engine-launch.counters"
  WRAP=()
  wait_launch "$out"
  fh_stop > /dev/null
}

fail() { fh_fail "$@" >&2; return 1; }
BUSY_PIDS=()
stop_busy() { local p; for p in "${BUSY_PIDS[@]}"; do kill "$p" 2>/dev/null; done; }
# Starts the engine as a returning player without a saved game (the same at every run) and
# waits for its main menu, the pointer out of the way.
engine_to_menu() {
  local file=$1
  fresh_player returning || return 1
  engine_start "$file"
  find_window || fail "no game window" || return 1
  # A returning player: the splash (a click skips a movie), then the main menu.
  wait_screen mainmenu 60 fh_click 400 300 0.1 || fail "the main menu did not come" || return 1
  xdotool mousemove --window "$FH_WID" 5 5
  sleep 5
}

# From the main menu into the room, standing alone on top, the pointer over it.
engine_menu_to_room() {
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
}

# The room over SECS seconds: "fps cpu-ms/frame draws/frame" of FH_PID with counters FILE.
# The room over SECS s: "fps cpu-ms/frame draws/frame thousands-of-pixels-shown/frame".
room_window() {
  read -r cpu frames draws secs pixels < <(window "$FH_PID" "$1")
  python3 -c "
f = max($frames, 1)
print('%.1f %.2f %.1f %.1f' % ($frames / $secs, $cpu / f, $draws / f, $pixels / f / 1000))"
}

# One run of the engine as a returning player: "idle-% study-fps cpu-ms/frame peak-kB
# draws/frame mouse mouse-% mouse-fps mouse-ms/frame" (MENU_ROWS=1: "none" for the room's
# figures).
engine_run() {
  local file=$FH_WORK/engine.counters
  trap '[ -n "${FH_PID:-}" ] && kill -KILL "$FH_PID" 2>/dev/null' EXIT
  engine_to_menu "$file" || return 1
  read -r idle_ms _ _ idle_s _ < <(window "$FH_PID" "$file")
  local idle; idle=$(python3 -c "print('%.2f' % ($idle_ms / 10.0 / $idle_s))")
  local mouse; mouse=$(mouse_window "$FH_PID" "$file" "$FH_WID")
  xdotool mousemove --window "$FH_WID" 5 5
  if [ "${MENU_ROWS:-0}" = 1 ]; then
    fh_stop > /dev/null
    echo "$idle none none none none mouse $mouse"
    return 0
  fi
  engine_menu_to_room || return 1
  local fps cpu draws
  read -r fps cpu draws _ < <(room_window "$file")
  local peak; peak=$(hwm_kb "$FH_PID")
  fh_stop > /dev/null
  echo "$idle $fps $cpu $peak $draws mouse $mouse"
}

# LÖVE in MODE with its counters in FILE; the rest of the environment is given as arguments.
love_start() {
  local mode=$1 file=$2
  shift 2
  rm -f "$file"
  env "$@" FH_MODE="$mode" FH_COUNTERS="$file" LD_PRELOAD="$SHIM" FH_ASSETS_DIR="$FH_A" FH_LEVEL="$FH_A/$LEVEL" \
    FH_BUTTONS="$MENU_BUTTONS" ALSOFT_DRIVERS=null "${WRAP[@]}" love "$HERE/love_scene" > /dev/null 2>&1 &
  LOVE_PID=$!
}
love_stop() { kill "$LOVE_PID" 2>/dev/null; wait "$LOVE_PID" 2>/dev/null; }

# LÖVE's launch to the pictures of an engine's first screen: "launch-ms empty-ms run-queue".
love_launch() {
  local out=$FH_WORK/love-launch.out
  rm -f "$out"
  WRAP=("$FIRST" "$out")
  love_start first "$FH_WORK/love-launch.counters" FH_PICTURES="$1"
  WRAP=()
  wait_launch "$out"
  love_stop
}

# The four launches of run N, back to back, each pair's programs one after the other (LÖVE
# first in even runs): "e-returning-ms e-empty-ms l-returning-ms l-empty-ms e-new-ms
# e-empty-ms l-new-ms l-empty-ms run-queue" (the run queue's mean over the four).
launches() {
  local er lr en ln
  if [ $(($1 % 2)) = 1 ]; then
    er=$(engine_launch returning) && lr=$(love_launch "$FIRST_RETURNING") &&
      en=$(engine_launch new) && ln=$(love_launch "$FIRST_NEW") || return 1
  else
    lr=$(love_launch "$FIRST_RETURNING") && er=$(engine_launch returning) &&
      ln=$(love_launch "$FIRST_NEW") && en=$(engine_launch new) || return 1
  fi
  python3 -c "
import sys
runs = [l.split() for l in sys.argv[1:]]
q = [float(r[2]) for r in runs if r[2] != 'none']
print(' '.join(' '.join(r[:2]) for r in runs), '%.1f' % (sum(q) / len(q)) if q else 'none')" "$er" "$lr" "$en" "$ln"
}

# LÖVE on the same room at FPS frames a second: "fps cpu-ms/frame peak-kB draws/frame".
love_run() {
  local file=$FH_WORK/love.counters
  love_start room "$file" FH_FPS="$1"
  wait_frame "$file"
  sleep 3
  read -r cpu frames draws secs pixels < <(window "$LOVE_PID" "$file")
  local peak; peak=$(hwm_kb "$LOVE_PID")
  love_stop
  python3 -c "
f = max($frames, 1)
print('%.1f %.2f $peak %.1f %.1f' % ($frames / $secs, $cpu / f, $draws / f, $pixels / f / 1000))"
}

# LÖVE standing still: the menu's picture drawn once, then waiting for events while the
# menu's music streams; share of a core, then the same with the mouse moving.
love_idle() {
  local file=$FH_WORK/love-idle.counters
  love_start idle "$file" FH_PICTURES="$MENU_PICTURE" FH_MUSIC="$MENU_MUSIC"
  sleep 5
  read -r ms _ _ secs _ < <(window "$LOVE_PID" "$file")
  local wid _
  for _ in $(seq 1 100); do
    wid=$(xdotool search --onlyvisible --pid "$LOVE_PID" 2>/dev/null | head -1)
    [ -n "$wid" ] && break
    sleep 0.1
  done
  local mouse=none
  [ -n "$wid" ] && mouse=$(mouse_window "$LOVE_PID" "$file" "$wid")
  love_stop
  python3 -c "print('%.2f lmouse $mouse' % ($ms / 10.0 / $secs))"
}

# The menu alone: "program-% audio-threads-% audio-wakes/s" of PID over SECS seconds (the
# audio threads: SDL's, named SDLAudio..., or the null outputs, kx-audio-null; a wake is a
# time the scheduler ran one).
menu_window() {
  python3 - "$1" "$SECS" "$HERE/run_queue.py" "$RUNQ" <<'PY'
import glob, subprocess, sys, time
pid, secs, sampler, runq = sys.argv[1], float(sys.argv[2]), sys.argv[3], sys.argv[4]
def counts():
    total = audio = slices = 0
    for task in glob.glob(f'/proc/{pid}/task/*'):
        try:
            run, _, ran = (int(v) for v in open(task + '/schedstat').read().split()[:3])
            name = open(task + '/comm').read().strip()
        except (OSError, ValueError):
            continue
        total += run
        if name.startswith(('SDLAudio', 'kx-audio')):
            audio += run
            slices += ran
    return total, audio, slices, time.monotonic_ns()
a = counts()
subprocess.run([sys.executable, sampler, str(secs), runq], check=True)
b = counts()
wall = (b[3] - a[3]) / 1e9
print('%.2f %.2f %.1f' % ((b[0] - a[0]) / 1e7 / wall, (b[1] - a[1]) / 1e7 / wall, (b[2] - a[2]) / wall))
PY
}

# BUSY=1 starts BUSY_LOOPS busy loops (default: one for each core); BUSY_LOOPS=20 puts the
# run queue at about 20 on any machine.
BUSY_LOOPS=${BUSY_LOOPS:-$(nproc)}
start_busy() {
  if [ "$BUSY" = 1 ]; then
    for _ in $(seq "$BUSY_LOOPS"); do (while :; do :; done) & BUSY_PIDS+=($!); done
    sleep 5
  fi
}
busy_note() { echo "busy loops: $([ "$BUSY" = 1 ] && echo "$BUSY_LOOPS on $(nproc) cores" || echo none)"; }

# One screen, RUNS times: REACH gets the engine there, MEASURE prints the figures of a window,
# ALONE_AFTER (if set) LÖVE's; the runs are kept as "run N: TAG figures load RUNQ LOADAVG"
# and COLS (JSON: row name -> column, or [column, column] for the ratio of the two taken run
# by run) names the figures whose min / median / max are printed.
alone_runs() {
  local heading=$1 tag=$2 reach=$3 measure=$4 cols=$5 run m
  trap 'stop_busy; [ -n "${FH_PID:-}" ] && kill -KILL "$FH_PID" 2>/dev/null; fh_cleanup' EXIT
  start_busy
  echo "$heading; $(busy_note); load average at the start: $(cut -d' ' -f1-3 /proc/loadavg); $(nproc) cores"
  RESULTS=$FH_WORK/$tag-results
  : > "$RESULTS"
  for run in $(seq 1 "$RUNS"); do
    $reach || { echo "run $run: the engine did not reach its $tag"; stop_busy; exit 1; }
    m=$($measure)
    fh_stop > /dev/null
    [ -n "${ALONE_AFTER:-}" ] && m="$m $($ALONE_AFTER)"
    echo "run $run: $tag $m load $(run_load) $(cut -d' ' -f1 /proc/loadavg)" | tee -a "$RESULTS"
  done
  stop_busy
  echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
  python3 - "$RESULTS" "$cols" <<'PY'
import json, statistics, sys
rows = [l.split() for l in open(sys.argv[1])]
print('%-36s %8s %8s %8s' % ('', 'min', 'median', 'max'))
for name, i in json.loads(sys.argv[2]).items():
    v = [float(r[i[0]]) / float(r[i[1]]) for r in rows] if isinstance(i, list) else [float(r[i]) for r in rows]
    print('%-36s %8.2f %8.2f %8.2f' % (name, min(v), statistics.median(v), max(v)))
PY
  exit 0
}
room_reach() { engine_to_menu "$FH_WORK/engine.counters" && engine_menu_to_room; }
room_measure() { room_window "$FH_WORK/engine.counters"; }
menu_reach() { engine_to_menu "$FH_WORK/engine.counters"; }
menu_measure() { menu_window "$FH_PID"; }

# After each engine run, LÖVE on the same screen for SECS s: the room at the display's pace
# (60), or the menu's picture standing still with the menu's music.
love_room_alone() { love_run 60 | awk '{ print "love", $1, $2, $4, $5 }'; }
love_menu_alone() {
  love_start idle "$FH_WORK/love-idle.counters" FH_PICTURES="$MENU_PICTURE" FH_MUSIC="$MENU_MUSIC"
  sleep 5
  echo "love $(menu_window "$LOVE_PID" | cut -d' ' -f1)"
  love_stop
}
if [ "$ROOM_ONLY" = 1 ] && [ "$LOVE" != 0 ]; then
  ALONE_AFTER=love_room_alone alone_runs "room: $LEVEL, LÖVE beside" room room_reach room_measure \
    '{"room: frames a second": 3, "room: CPU per frame (ms)": 4, "room: OpenGL draw calls a frame": 5, "room: pixels shown a frame (1000s)": 6, "LÖVE: frames a second": 8, "LÖVE: CPU per frame (ms)": 9, "LÖVE: OpenGL draw calls a frame": 10, "LÖVE: pixels shown a frame (1000s)": 11, "CPU per frame, engine / LÖVE": [4, 9], "run queue during the run": 13, "load average (1 min) at its end": 14}'
fi
[ "$ROOM_ONLY" = 1 ] && alone_runs "room: $LEVEL" room room_reach room_measure \
  '{"room: frames a second": 3, "room: CPU per frame (ms)": 4, "room: OpenGL draw calls a frame": 5, "room: pixels shown a frame (1000s)": 6, "run queue during the run": 8, "load average (1 min) at its end": 9}'
if [ "$MENU_ONLY" = 1 ] && [ "$LOVE" != 0 ]; then
  ALONE_AFTER=love_menu_alone alone_runs "menu with its music, LÖVE beside" menu menu_reach menu_measure \
    '{"the menu, % of a core": 3, "  its audio threads, % of a core": 4, "  their wakes a second": 5, "LÖVE, % of a core": 7, "% of a core, engine / LÖVE": [3, 7], "run queue during the run": 9, "load average (1 min) at its end": 10}'
fi
[ "$MENU_ONLY" = 1 ] && alone_runs "menu with its music" menu menu_reach menu_measure \
  '{"the menu, % of a core": 3, "  its audio threads, % of a core": 4, "  their wakes a second": 5, "run queue during the run": 7, "load average (1 min) at its end": 8}'

trap 'stop_busy; fh_cleanup' EXIT
start_busy
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg); $(nproc) cores; $(busy_note); room: $LEVEL (music $MUSIC)"
RESULTS=$FH_WORK/results
: > "$RESULTS"
for run in $(seq 1 "$RUNS"); do
  la="none none none none none none none none none"
  if [ "${MENU_ROWS:-0}" != 1 ]; then
    la=$(launches "$run") || { echo "run $run: a launch failed"; exit 1; }
  fi
  if [ "${LAUNCH_ONLY:-0}" = 1 ]; then
    echo "run $run: launch $la load $(run_load) $(cut -d' ' -f1 /proc/loadavg)" | tee -a "$RESULTS"
    continue
  fi
  e=$(engine_run) || { echo "run $run: the engine's run failed"; exit 1; }
  l="none none none none none"
  [ "${MENU_ROWS:-0}" = 1 ] || l=$(love_run "$(echo "$e" | cut -d' ' -f2)")
  li=$(love_idle)
  echo "run $run: engine $e | LÖVE $l idle $li launch $la load $(run_load) $(cut -d' ' -f1 /proc/loadavg)" | tee -a "$RESULTS"
done
stop_busy
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 "$HERE/game_bench_table.py" "$RESULTS"
