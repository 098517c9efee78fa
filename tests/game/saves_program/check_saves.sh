#!/usr/bin/env bash
# Saves under trouble, for a returning player with a row in the high-score table:
#   1. Two copies on one player folder: the second finds the first, says "Fernhollow is
#      already running" on the standard error and in a message box, and leaves with status
#      1; the first plays on, and the player and the table are as they were.
#   2. A player folder where nothing can be written (read-only): the game goes on, the first
#      failed save shows "Your progress cannot be saved" on screen (the frame is kept as
#      save_failed.png), and the files already saved are intact.
#   3. A saved game damaged on the disk (one flipped bit inside it): Continue says "Your saved
#      game was damaged and could not be continued" on screen once (saved_game_damaged.png),
#      a new game starts, and the file as found is kept as prefs.dat.damaged.
# Usage: check_saves.sh FERNHOLLOW SHOTS-DIR
set -uo pipefail
HERE=$(dirname "$(realpath "$0")")
source "$HERE/../playthrough/fhdriver.sh"
FH_SHOTS=$(mkdir -p "$2" && realpath "$2")
fh_init "$1" || exit 1
# A returning player starts at the main menu without the splash movies.
rm -f "$FH_A/Splash/splash.lua"
"$FH_STATE_PROGRAM" --seed Ada 1234 >/dev/null 2>&1 || { echo "cannot seed the player"; exit 1; }
before=$(fh_state 2>/dev/null)
status=0
fh_xserver || exit 1

# --- 1. Two copies ---------------------------------------------------------------------------
fh_start || exit 1
fh_wait "capture: frame" 5 || exit 1
second_log=$FH_WORK/second.log
windowed=1 "$FH_PROGRAM" 2> "$second_log" &
second=$!
until=$((SECONDS + FH_LIMIT))
while [ $SECONDS -lt $until ]; do
  grep -q "Fernhollow is already running" "$second_log" && break
  kill -0 $second 2>/dev/null || break
  sleep 0.1
done
grep -q "Fernhollow is already running" "$second_log" || { echo "FAILED: the second copy did not say it: $(cat "$second_log")"; status=1; }
# Its message box (the window of that title that is not the game's) is answered with Return.
until=$((SECONDS + FH_LIMIT))
while [ $SECONDS -lt $until ]; do
  kill -0 $second 2>/dev/null || break
  box=$(xwininfo -root -tree 2>/dev/null | awk '/"Fernhollow"/ { print $1 }' | while read -r w; do
    [ $((w)) -ne $((FH_WID)) ] && echo "$w"; done | head -1)
  if [ -n "$box" ]; then
    xdotool windowfocus "$box" 2>/dev/null
    xdotool key Return 2>/dev/null
  fi
  sleep 1
done
kill -0 $second 2>/dev/null && { echo "FAILED: the second copy is still running"; kill -KILL $second; status=1; }
wait $second; second_status=$?
[ "$second_status" -eq 1 ] || { echo "FAILED: the second copy left with $second_status, not 1"; status=1; }
grep -q "capture: frame" "$second_log" && { echo "FAILED: the second copy drew a frame"; status=1; }
kill -0 "$FH_PID" 2>/dev/null || { echo "FAILED: the first copy is gone"; status=1; }
fh_stop || status=1
[ "${FH_STATUS:-x}" = 0 ] || { echo "FAILED: the first copy left with ${FH_STATUS:-none}"; status=1; }
players() { grep -E "^player [0-9]+ name=" <<< "$1" | sed 's/ tutorials=.*//'; }
table() { grep "^highscore " <<< "$1"; }
after=$(fh_state 2>/dev/null)
[ "$(players "$before")" = "$(players "$after")" ] && [ "$(table "$before")" = "$(table "$after")" ] ||
  { echo "FAILED: the two copies changed the saved state"; echo "$before"; echo "$after"; status=1; }
echo "two copies: the second was turned away with status $second_status"

# The notice waited for (told once in the run) is kept as the frame NAME; its OK button (Return)
# closes it, and the run ends well.
told_once() {
  fh_wait "PlayerNotice: the player is told: $1" 1 || status=1
  sleep 3
  fh_shot "$2" || status=1
  fh_key Return
  sleep 1
  fh_stop || status=1
  [ "${FH_STATUS:-x}" = 0 ] || { echo "FAILED: the run left with ${FH_STATUS:-none}"; status=1; }
  local shown
  shown=$(fh_runlog | grep -c "PlayerNotice: the player is told")
  [ "$shown" -eq 1 ] || { echo "FAILED: the player was told $shown times, not once"; status=1; }
}

# --- 2. Saves that fail ---------------------------------------------------------------------
saved_prefs=$(md5sum < "$FH_WORK/user/prefs.dat")
saved_table=$(md5sum < "$FH_WORK/common/highscores.txt")
if fh_readonly "$FH_WORK/user"; then
  fh_start || exit 1
  fh_wait "SaveFailure: a save failed: Read-only file system" 1 || status=1
  told_once "Your progress cannot be saved: Read-only file system" save_failed
  [ "$(md5sum < "$FH_WORK/user/prefs.dat")" = "$saved_prefs" ] || { echo "FAILED: prefs.dat changed"; status=1; }
  [ "$(md5sum < "$FH_WORK/common/highscores.txt")" = "$saved_table" ] || { echo "FAILED: highscores.txt changed"; status=1; }
  shown=$(fh_runlog | grep -c "PlayerNotice: the player is told")
  [ "$shown" -eq 1 ] || { echo "FAILED: the player was told $shown times, not once"; status=1; }
  FH_WRAP=()
else
  echo "a read-only player folder: skipped (this machine cannot mount a folder read-only)"
fi

# --- 3. A damaged saved game ---------------------------------------------------------------
fh_start || exit 1
wait_screen mainmenu || status=1
fh_click 625 193 1                      # New Game: its first screen is saved as Ada's game
until=$((SECONDS + FH_LIMIT))
until fh_state 2>/dev/null | grep -q "^saved 0 key=SavableGameData " || [ $SECONDS -ge $until ]; do
  sleep 0.1
done
fh_stop || status=1
fh_state 2>/dev/null | grep -q "^saved 0 key=SavableGameData " || { echo "FAILED: no saved game to damage"; status=1; }
# One bit inside the record: the chunk that holds it is the only one of 112 bytes.
python3 - "$FH_WORK/user/prefs.dat" <<'PY'
import struct, sys
data = bytearray(open(sys.argv[1], 'rb').read())
at = 0
while at + 8 <= len(data):
    n = struct.unpack_from('<I', data, at + 4)[0]
    if data[at:at + 4] == b'KVPR' and n == 112:
        data[at + 8 + 60] ^= 0x10
        break
    at += 8 + n
open(sys.argv[1], 'wb').write(data)
PY
damaged=$(md5sum < "$FH_WORK/user/prefs.dat")
# The state reader judges it as the game does.
state=$(fh_state 2>/dev/null)
grep -q "^refused 0 key=SavableGameData damaged " <<< "$state" && ! grep -q "^saved 0 key=SavableGameData " <<< "$state" ||
  { echo "FAILED: the state reader does not say the game would refuse it:"; echo "$state"; status=1; }
fh_start || exit 1
wait_screen mainmenu || status=1
fh_click 625 261 1                      # Continue
told_once "Your saved game was damaged and could not be continued" saved_game_damaged
[ "$(md5sum < "$FH_WORK/user/prefs.dat.damaged")" = "$damaged" ] || { echo "FAILED: prefs.dat as found is not kept aside"; status=1; }
echo "a damaged saved game: told and kept aside"

grep -qE "AddressSanitizer|runtime error|LeakSanitizer" "$FH_LOG" && { echo "FAILED: a sanitizer report"; status=1; }
cp "$FH_LOG" "$FH_SHOTS/saves.log"
[ $status -eq 0 ] && echo "saves under trouble: passed" || { fh_runlog | grep -v "capture: frame" | tail -30; echo "saves under trouble: FAILED"; }
exit $status
