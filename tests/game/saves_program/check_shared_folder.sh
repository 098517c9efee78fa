#!/usr/bin/env bash
# The common folder (the high-score table every account shares) is other accounts' ground.
# A returning player's game stands in the first room with all its objects found; Continue,
# the statistics and their "ok" finish the room and the game moves on to the next one.
#   1. Another program holds the table's lock from before the start to after the room: the
#      game starts, the room ends and the next one opens all the same, with the player's
#      progress saved; the log says once that the table waits; the score is in the table
#      once the lock is free and the game quits.
#   2. Another program takes the lock once the main menu is up and holds it past the quit:
#      the room ends as in 1, the game quits as ever and the table is not written.
#   In both, neither the start-up nor any frame waits for the lock: the game measures how
#   long each waits for a lock (FERNHOLLOW_FRAME_WATCH), and only the quit may wait more
#   than 100 ms.
#   3. The common folder is read-only and empty: nothing is told at the start; the log names
#      the read-only folder; after the room the player is told that the high scores could
#      not be saved (the frame is kept as scores_not_saved.png), not that their progress
#      could not, and their progress is saved.
# Usage: check_shared_folder.sh FERNHOLLOW SHOTS-DIR
set -uo pipefail
HERE=$(dirname "$(realpath "$0")")
source "$HERE/../playthrough/fhdriver.sh"
FH_SHOTS=$(mkdir -p "$2" && realpath "$2")
fh_init "$1" || exit 1
fh_need unshare
[ -f "$FH_A/gameflow.xml" ] || { echo "no game flow in the asset tree"; exit 77; }
read -r ROOM LEVEL NEXT NEXT_LEVEL < <(fh_rooms)
[ -n "${NEXT:-}" ] || { echo "the flow has no room followed by a room"; exit 77; }
OBJECTS=$(fh_room_objects "$LEVEL")
rm -f "$FH_A/Splash/splash.lua"
fh_xserver || exit 1

saved_level() { fh_state 2>/dev/null | sed -n "s/^saved 0 key=SavableGameData.* level=\([^ ]*\).*/\1/p"; }
table() { fh_state 2>/dev/null | grep "^highscore "; }
# A returning player in the finished first room, the high-score table empty.
seed() {
  rm -rf "$FH_WORK/user/"* "$FH_WORK/common/"*
  "$FH_STATE_PROGRAM" --seed Ada 1234 "$ROOM" "$OBJECTS" 1111111111 >/dev/null 2>&1 || { echo "cannot seed the player"; return 1; }
  rm -f "$FH_WORK/common/"*
}
# Continue, the statistics and their "ok": the next room opens.
finish_room() { fh_continue && end_room; }
# The same once Continue was clicked.
end_room() {
  fh_wait "^screen: thegame" 1 && fh_wait "Scene: opens $LEVEL" 1 && fh_reveal || return 1
  local until=$((SECONDS + FH_LIMIT))
  until [ "$(fh_count "Scene: the statistics are up")" -gt 0 ] || [ $SECONDS -ge $until ]; do
    [ "$(top_screen)" = helpdialog ] && fh_key Escape
    sleep 0.5
  done
  fh_wait "Scene: the statistics are up" 1 5 || return 1
  sleep 0.5
  fh_click 400 427 0
  fh_wait "Scene: opens $NEXT_LEVEL" 1 || return 1
  [ "$(saved_level)" = "$NEXT" ] || { fh_fail "the player's progress is not saved at the next room: $(saved_level)"; return 1; }
}
# Another program takes the table's lock and holds it until free_lock. The holder is one
# process (as "flock -x FILE sleep N" would be, without a child that would keep the lock and
# the test's output open after it is gone).
holder=
hold_lock() {
  rm -f "$FH_WORK/held"
  python3 -c '
import fcntl, sys, time
lock = open(sys.argv[1], "a")
fcntl.flock(lock, fcntl.LOCK_EX)
open(sys.argv[2], "w").close()
time.sleep(3000)' "$FH_WORK/common/highscores.txt.lock" "$FH_WORK/held" >/dev/null 2>&1 &
  holder=$!
  local until=$((SECONDS + FH_LIMIT))
  until [ -e "$FH_WORK/held" ] || [ $SECONDS -ge $until ]; do sleep 0.1; done
  [ -e "$FH_WORK/held" ] || { echo "FAILED: the lock could not be taken for the check"; exit 1; }
}
free_lock() { kill "$holder"; wait "$holder" 2>/dev/null; holder=; }
trap '[ -n "$holder" ] && kill "$holder" 2>/dev/null; fh_cleanup' EXIT
# The spans of the run before the quit (the start-up, the frames) that waited more than 100 ms
# for a lock, each as "N what".
waited() {
  fh_runlog | sed -nE 's/^frames: (.*) waited ([0-9]+) ms for a lock.*/\2 \1/p' | awk '$1 > 100' |
    grep -v " the quit$" || true
}
export FERNHOLLOW_FRAME_WATCH=1
status=0

# --- 1. The lock held by another program from the start ---------------------------------------
seed || exit 1
hold_lock
if finish_room; then
  echo "lock held elsewhere: the game started and the room ended; progress at $(saved_level)"
else
  status=1
fi
[ -z "$(table)" ] || { echo "FAILED: the table was written under another's lock: $(table)"; status=1; }
said=$(fh_count "held by another program")
[ "$said" = 1 ] || { echo "FAILED: the busy lock was said $said times, not once"; status=1; }
free_lock
fh_stop || status=1
[ "${FH_STATUS:-x}" = 0 ] || { echo "FAILED: the run left with ${FH_STATUS:-none}"; status=1; }
table | grep -q "^highscore 0 Ada [1-9]" || { echo "FAILED: the score was not written at quit: $(table)"; status=1; }
echo "lock freed: the score was written at quit: $(table)"
[ -z "$(waited)" ] || { echo "FAILED: waited for the lock held from the start (ms):"; waited; status=1; }
fh_runlog | grep "^frames: the longest"

# --- 2. The lock taken once the main menu is up ------------------------------------------------
seed || exit 1
fh_menu || exit 1
hold_lock
fh_click 625 261 1
end_room && echo "lock taken at the menu: the room ended; progress at $(saved_level)" || status=1
fh_stop || status=1
free_lock
[ "${FH_STATUS:-x}" = 0 ] || { echo "FAILED: the run left with ${FH_STATUS:-none}"; status=1; }
[ -z "$(table)" ] || { echo "FAILED: the table was written under another's lock: $(table)"; status=1; }
[ -z "$(waited)" ] || { echo "FAILED: waited for the lock taken at the menu (ms):"; waited; status=1; }
fh_runlog | grep "^frames: the longest"

# --- 3. A read-only common folder -----------------------------------------------------------
seed || exit 1
if fh_readonly "$FH_WORK/common"; then
  fh_start || exit 1
  wait_screen mainmenu || status=1
  sleep 3
  [ "$(fh_count "PlayerNotice: the player is told")" = 0 ] ||
    { echo "FAILED: told at the start: $(fh_runlog | grep "PlayerNotice")"; status=1; }
  fh_runlog | grep -q "highscores.txt.lock: Read-only file system" ||
    { echo "FAILED: the log does not name the read-only folder:"; fh_runlog | grep -E "TFileLock|HighScore"; status=1; }
  fh_stop || status=1
  finish_room || status=1
  fh_wait "PlayerNotice: the player is told: The high scores cannot be saved: Read-only file system" 1 || status=1
  sleep 3
  fh_shot scores_not_saved || status=1
  fh_runlog | grep -q "Your progress cannot be saved" && { echo "FAILED: the player was told their progress was lost"; status=1; }
  fh_key Return
  sleep 1
  fh_stop || status=1
  [ "${FH_STATUS:-x}" = 0 ] || { echo "FAILED: the run left with ${FH_STATUS:-none}"; status=1; }
  [ "$(saved_level)" = "$NEXT" ] || { echo "FAILED: progress not kept: $(saved_level)"; status=1; }
  [ -z "$(ls -A "$FH_WORK/common")" ] || { echo "FAILED: the read-only folder changed: $(ls -A "$FH_WORK/common")"; status=1; }
  echo "read-only common folder: told once, after the room"
else
  echo "read-only common folder: skipped (this machine cannot mount a folder read-only)"
fi
FH_WRAP=()

grep -qE "AddressSanitizer|runtime error|LeakSanitizer" "$FH_LOG" && { echo "FAILED: a sanitizer report"; status=1; }
cp "$FH_LOG" "$FH_SHOTS/shared-folder.log"
[ $status -eq 0 ] && echo "the shared folder: passed" || { fh_runlog | grep -v "capture: frame" | tail -30; echo "the shared folder: FAILED"; }
exit $status
