#!/usr/bin/env bash
# A room closed on "Room complete!" is continued: check_resume_complete.sh PROGRAM SHOTS
#
# The fixture level (make_scene_fixture.py) is played to its tenth find and the program is
# closed at once, while "Room complete!" is up: the saved game holds the room with all ten
# found. Started again with Continue, the load screen's click leads on to the statistics
# panel, its "ok" to the next screen, and the room's points are counted once.
set -uo pipefail
HERE=$(dirname "$(realpath "$0")")
source "$HERE/../playthrough/fhdriver.sh"
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=0}
FH_SHOTS=$(mkdir -p "$2" && realpath "$2")
fh_init "$1" || exit 1
rm -f "$FH_A/gameflow.xml"
python3 "$HERE/make_scene_fixture.py" "$FH_RES" > "$FH_WORK/clicks.txt" || exit 1
fh_xserver || exit 1

saved() { fh_state 2>/dev/null | grep "^saved 0 key=SavableGameData "; }
saved_field() { saved | sed -n "s/.* $1=\([^ ]*\).*/\1/p"; }
until_logged() {  # until_logged PATTERN X Y: clicks until the pattern is logged
  # A click is made again only once the scene has taken the one before (or, for a click the
  # scene does not log, such as a panel's button, after a long while): on a busy machine a
  # click taken late must not be followed by clicks on the empty spot, which are misses.
  local until=$((SECONDS + FH_LIMIT)) taken look
  local took="Scene: click at \\($2, $3\\) taken"
  while [ $SECONDS -lt $until ]; do
    [ "$(fh_count "$1")" -gt 0 ] && return 0
    taken=$(fh_count "$took")
    fh_click "$2" "$3" 0.2
    look=$((SECONDS + 30))
    while [ $SECONDS -lt $look ]; do
      [ "$(fh_count "$1")" -gt 0 ] && return 0
      [ "$(fh_count "$took")" -gt "$taken" ] && break
      sleep 0.1
    done
  done
  fh_fail "no \"$1\" after $FH_LIMIT s of clicks at ($2, $3)"
}

play_and_close() {
  fh_start || return 1
  fh_reveal || return 1
  sleep 2
  local name x y
  while read -r name x y; do
    [ "$name" = corner ] && continue
    sleep 1                                  # finds apart: no quick-find bonus
    until_logged "Scene: found \"$name\"" "$x" "$y" || return 1
  done < "$FH_WORK/clicks.txt"
  fh_shot room-complete || return 1
  fh_stop || return 1                        # closed while "Room complete!" is up
  [ "$FH_STATUS" = 0 ] || { fh_fail "closing: exit status $FH_STATUS"; return 1; }
  [ "$(fh_runlog | grep -c "Scene: the statistics are up")" = 0 ] ||
    { fh_fail "the statistics came before the close: the room was not closed on Room complete!"; return 1; }
  [ "$(saved_field found)" = 1111111111 ] || { fh_fail "the saved game does not hold ten finds: $(saved)"; return 1; }
  echo "closed on Room complete!: $(saved)"
}


continue_game() {
  local before _
  before=$(saved_field score)
  # A returning player: the splash movies (a click skips one), then the main menu's
  # Continue, as a player does it.
  fh_start || return 1
  local until=$((SECONDS + FH_LIMIT))
  while [ $SECONDS -lt $until ]; do
    [ "$(top_screen)" = mainmenu ] && break
    [ "$(top_screen)" = FlashContainer ] && fh_click 400 300 0.3
    sleep 1
  done
  [ "$(top_screen)" = mainmenu ] || { fh_fail "no main menu"; return 1; }
  sleep 2
  fh_click 625 261 1                         # Continue
  fh_wait "^screen: thegame" 1 || return 1
  fh_reveal || return 1
  fh_wait "Scene: the statistics are up" 1 || return 1
  sleep 0.5
  fh_shot resumed-statistics || return 1
  until_logged "Scene: leaving for the next screen" 400 427 || return 1   # ok
  fh_wait "Scene: closed" 1 || return 1
  sleep 1
  fh_shot resumed-next || return 1
  local rows level total bonus quick
  rows=$(fh_runlog | grep "Scene: level complete:" | head -1)
  echo "$rows"
  level=$(sed -n 's/.*levelscore= *\([0-9]*\).*/\1/p' <<< "$rows")
  total=$(sed -n 's/.*totalscore= *\([0-9]*\).*/\1/p' <<< "$rows")
  bonus=$(sed -n 's/.*timebonus= *\([0-9]*\).*/\1/p' <<< "$rows")
  quick=$(sed -n 's/.*quickbonus= *\([0-9]*\).*/\1/p' <<< "$rows")
  [ "$level" = 250 ] || { fh_fail "the room's points are $level, not 250"; return 1; }
  # The game began at 0: the total is this room's points and bonuses, each once.
  [ "$total" = $((level + bonus + quick)) ] ||
    { fh_fail "score counted wrongly: saved $before, then total $total with bonuses $bonus + $quick"; return 1; }
  fh_stop || return 1
  echo "continued: statistics, then the next screen; saved $before, total $total = 250 + time bonus $bonus + $quick"
}

status=0
play_and_close && continue_game || status=1
cp "$FH_LOG" "$FH_SHOTS/resume-complete.log" 2>/dev/null
[ $status -eq 0 ] && echo "resume-complete: passed; frames in $FH_SHOTS" || echo "resume-complete: FAILED"
exit $status
