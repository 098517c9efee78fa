#!/usr/bin/env bash
# A close right after leaving a finished room: check_close_after_ok.sh PROGRAM SHOTS XCLOSE
#
# A returning player's game is saved in the first room of the real game flow with all ten
# objects found. Continue shows the room's statistics; the program is closed the moment
# "ok" is taken ("Scene: leaving for the next screen" in the log), while the fade to the
# next screen runs: once by the window's close (XCLOSE sends the window manager's close
# message), once by SIGTERM. Each time the saved game must stand at the next
# screen with nothing of the finished room carried over, and a new start's Continue must
# open the next room, not the finished room's statistics again.
set -uo pipefail
HERE=$(dirname "$(realpath "$0")")
source "$HERE/../playthrough/fhdriver.sh"
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=0}
FH_SHOTS=$(mkdir -p "$2" && realpath "$2")
XCLOSE=$3
fh_init "$1" || exit 1
[ -f "$FH_A/gameflow.xml" ] || { echo "no game flow in the asset tree"; exit 77; }

# The first two rooms of the flow: their indexes and level files.
read -r ROOM LEVEL NEXT NEXT_LEVEL < <(fh_rooms)
[ -n "${NEXT:-}" ] || { echo "the flow has no room followed by a room"; exit 77; }
OBJECTS=$(fh_room_objects "$LEVEL")
fh_xserver || exit 1

saved() { fh_state 2>/dev/null | grep "^saved 0 key=SavableGameData "; }
saved_field() { saved | sed -n "s/.* $1=\([^ ]*\).*/\1/p"; }

continue_game() { fh_continue && fh_wait "^screen: thegame" 1; }
# Waits for a log line, closing the room's tutorial (shown once to a player) on the way.
past_tutorial() {
  local until=$((SECONDS + FH_LIMIT))
  while [ $SECONDS -lt $until ]; do
    [ "$(fh_count "$1")" -gt 0 ] && return 0
    [ "$(top_screen)" = helpdialog ] && fh_key Escape
    kill -0 "$FH_PID" 2>/dev/null || break
    sleep 0.5
  done
  fh_fail "no \"$1\""
}

close_now() {
  if [ "$1" = window ]; then "$XCLOSE" "$FH_WID"; else kill -TERM "$FH_PID"; fi
}

# close_after_ok HOW: HOW is TERM or window.
close_after_ok() {
  local how=$1
  rm -rf "$FH_WORK/user/"* "$FH_WORK/common/"*
  "$FH_STATE_PROGRAM" --seed Ada 1234 "$ROOM" "$OBJECTS" 1111111111 2>/dev/null || { echo "cannot seed the player"; return 1; }
  continue_game || return 1
  fh_wait "Scene: opens $LEVEL" 1 || return 1
  fh_reveal || return 1
  past_tutorial "Scene: the statistics are up" || return 1
  sleep 0.5
  fh_shot "close-$how-statistics" || return 1
  # "ok", and the close the moment the log says it was taken, while the fade to the next
  # room runs: the log is followed line by line, not looked at from time to time.
  local from; from=$(wc -l < "$FH_LOG")
  fh_click 400 427 0
  timeout "$FH_LIMIT" tail -n +"$((from + 1))" --pid="$FH_PID" -f "$FH_LOG" |
    { grep -m1 -q "Scene: leaving for the next screen" && close_now "$how"; }
  fh_stop 0 || return 1                      # waits for the program to leave
  [ "$FH_STATUS" = 0 ] || { fh_fail "closing ($how): exit status $FH_STATUS"; return 1; }
  fh_runlog | grep -q "Scene: leaving for the next screen" || { fh_fail "\"ok\" was not taken ($how)"; return 1; }
  # On a busy machine a frame may take the whole half second of the fade: the close then
  # comes after it, and the next room saved itself. The saved game is checked all the same.
  fh_runlog | grep -q "Scene: opens $NEXT_LEVEL" &&
    echo "note: the fade ended before the close ($how) was handled (slow frames)"
  [ "$(saved_field level)" = "$NEXT" ] ||
    { fh_fail "closed ($how) after leaving: the saved game is not at the next screen $NEXT: $(saved)"; return 1; }
  [ "$(saved_field found)" = 0000000000 ] ||
    { fh_fail "closed ($how): the finished room's finds were carried to the next screen: $(saved)"; return 1; }
  echo "closed ($how) right after ok: $(saved)"

  # The next start continues in the next room.
  continue_game || return 1
  fh_wait "Scene: opens $NEXT_LEVEL" 1 || return 1
  fh_reveal || return 1
  sleep 2
  [ "$(top_screen)" = helpdialog ] && { fh_fail "the tutorial was shown twice"; return 1; }
  fh_shot "close-$how-next-start" || return 1
  fh_runlog | grep -q "Scene: opens $LEVEL" && { fh_fail "the finished room opened again ($how)"; return 1; }
  fh_runlog | grep -q "Scene: the statistics are up" && { fh_fail "statistics shown again ($how)"; return 1; }
  fh_stop || return 1
  echo "started again ($how): Continue opened $NEXT_LEVEL"
}

status=0
close_after_ok window && close_after_ok TERM || status=1
cp "$FH_LOG" "$FH_SHOTS/close-after-ok.log" 2>/dev/null
[ $status -eq 0 ] && echo "close-after-ok: passed; frames in $FH_SHOTS" || echo "close-after-ok: FAILED"
exit $status
