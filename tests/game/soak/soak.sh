#!/usr/bin/env bash
# The soak: soak.sh PROGRAM SHOTS
# Random clicks, keys, focus changes and Alt+Enter full-screen toggles for FH_SOAK_SECONDS
# (default 60; 600 by hand) on every screen of the game: the main menu and its dialogs at
# first, then, every few seconds, a random screen of the game flow opened through the
# developer grid (key 4). Under the sanitizers, any report fails the run; a program that
# leaves by itself (a random click on Quit) must leave with status 0 and is started again.
# The resident size is logged at the start, every 15 s and at the end; a run whose end is
# more than twice its size after the first 15 s fails (a leak that grows with play).
set -uo pipefail
HERE=$(dirname "$(realpath "$0")")
source "$HERE/../playthrough/fhdriver.sh"
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=0}
SECONDS_WANTED=${FH_SOAK_SECONDS:-60}
FH_SHOTS=$(mkdir -p "$2" && realpath "$2")
fh_init "$1" || exit 1
[ -f "$FH_A/gameflow.xml" ] || { echo "no game flow in the asset tree"; exit 77; }
"$FH_STATE_PROGRAM" --seed Soak 10 2>/dev/null || { echo "cannot seed the player"; exit 1; }
screens=$(grep -c "<Screen>" "$FH_A/gameflow.xml")
grid=$(python3 -c "import math; print(max(1, math.ceil(math.sqrt($screens))))")
RANDOM=${FH_SOAK_SEED:-$$}
echo "soak: ${SECONDS_WANTED}s, seed $RANDOM, $screens screens in the flow"

fh_xserver || exit 1
other=
if command -v xmessage > /dev/null; then
  xmessage -geometry 200x50+900+700 "another program" 2>/dev/null &
  other=$!
fi
focus_elsewhere() {
  local w=
  [ -n "$other" ] && w=$(xdotool search --pid "$other" 2>/dev/null | head -1)
  [ -n "$w" ] && xdotool windowfocus "$w" 2>/dev/null
  sleep 0.3
  xdotool windowfocus "$FH_WID" 2>/dev/null
}

keys=(Escape Return space a z 1 2 3 6 BackSpace Tab Left Right Up Down)
start() { fh_start --developer || return 1; sleep 2; }
status=0
restarts=0
start || exit 1
first_rss=$(fh_rss)
echo "rss at start: ${first_rss} kB"
base_rss=
begin=$(date +%s)
next_log=$((begin + 15))
next_grid=$((begin + 8))
actions=0
while [ $(( $(date +%s) - begin )) -lt "$SECONDS_WANTED" ]; do
  if ! kill -0 "$FH_PID" 2>/dev/null; then
    wait "$FH_PID"; code=$?
    FH_PID=
    grep -v "capture: frame" "$FH_LOG" | tail -5
    if [ $code -ne 0 ]; then echo "FAILED: the program left with status $code"; status=1; break; fi
    restarts=$((restarts + 1))
    echo "the program left by itself (status 0); started again"
    start || { status=1; break; }
  fi
  now=$(date +%s)
  if [ "$now" -ge "$next_grid" ]; then
    # A random screen of the flow, through the developer grid.
    cell=$((RANDOM % screens))
    fh_key 4
    sleep 1
    fh_click $(( (cell % grid) * (800 / grid) + 400 / grid )) $(( (cell / grid) * (600 / grid) + 300 / grid )) 0.5
    next_grid=$((now + 6 + RANDOM % 6))
  fi
  case $((RANDOM % 20)) in
    0|1|2|3|4|5|6|7|8|9|10|11) fh_click $((RANDOM % 800)) $((RANDOM % 600)) 0.05 ;;
    12|13|14|15) xdotool key --window "$FH_WID" "${keys[$((RANDOM % ${#keys[@]}))]}" 2>/dev/null ;;
    16) xdotool type --window "$FH_WID" "abc" 2>/dev/null ;;
    17) focus_elsewhere ;;
    18) xdotool key --window "$FH_WID" alt+Return 2>/dev/null; sleep 0.5 ;;
    19) xdotool mousemove --window "$FH_WID" $((RANDOM % 800)) $((RANDOM % 600)) 2>/dev/null ;;
  esac
  actions=$((actions + 1))
  if [ "$(date +%s)" -ge "$next_log" ]; then
    rss=$(fh_rss)
    echo "rss after $(( $(date +%s) - begin ))s: ${rss} kB ($actions actions, $restarts restarts)"
    [ -z "$base_rss" ] && [ "$restarts" -eq 0 ] && base_rss=$rss
    next_log=$((next_log + 15))
  fi
done
if [ $status -eq 0 ] && [ -n "${FH_PID:-}" ]; then
  end_rss=$(fh_rss)
  echo "rss at the end: ${end_rss} kB ($actions actions, $restarts restarts)"
  fh_shot soak-end || status=1
  stop_begin=$(date +%s%N)
  fh_stop || status=1
  [ -n "${FH_STATUS:-}" ] && echo "the program left $(( ($(date +%s%N) - stop_begin) / 1000000 )) ms after SIGTERM (load $(cut -d' ' -f1 /proc/loadavg))"
  [ "${FH_STATUS:-x}" = 0 ] || { echo "FAILED: exit status ${FH_STATUS:-none} at the end"; status=1; }
  if [ -n "$base_rss" ] && [ "$restarts" -eq 0 ] && [ "$end_rss" -gt $((base_rss * 2)) ]; then
    echo "FAILED: the resident size grew from ${base_rss} kB to ${end_rss} kB"
    status=1
  fi
fi
[ -n "$other" ] && kill "$other" 2>/dev/null
if grep -qE "AddressSanitizer|runtime error|LeakSanitizer" "$FH_LOG"; then
  grep -E -A30 "AddressSanitizer|runtime error" "$FH_LOG" | head -60
  echo "FAILED: a sanitizer report"
  status=1
fi
cp "$FH_LOG" "$FH_SHOTS/soak.log"
[ $status -eq 0 ] || { echo "soak FAILED (log in $FH_SHOTS/soak.log)"; exit 1; }
echo "soak: no report, $actions actions"
