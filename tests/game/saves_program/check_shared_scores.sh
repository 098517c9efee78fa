#!/usr/bin/env bash
# Two accounts of one computer: each has its own player folder, both share the common folder
# and its high-score table. Ann's copy of the game (A) starts, then Bob's (B); while both run,
# Bob's score goes up to 230 in the table (written by the game's own table code, fh_state
# --seed, on a player folder of its own); then B quits, then A. Neither copy may write back
# the table it read at its start: Bob's 230 and Ann's 200 are both kept.
# Usage: check_shared_scores.sh FERNHOLLOW
set -uo pipefail
HERE=$(dirname "$(realpath "$0")")
source "$HERE/../playthrough/fhdriver.sh"
fh_init "$1" || exit 1
# Returning players start at the main menu without the splash movies.
rm -f "$FH_A/Splash/splash.lua"
bob=$FH_WORK/user-bob other=$FH_WORK/user-other
mkdir -p "$bob" "$other"
"$FH_STATE_PROGRAM" --seed Ann 200 >/dev/null 2>&1 || { echo "cannot seed Ann"; exit 1; }
KESTRELIX_USER_DIR=$bob "$FH_STATE_PROGRAM" --seed Bob 200 >/dev/null 2>&1 || { echo "cannot seed Bob"; exit 1; }
table() { fh_state 2>/dev/null | grep "^highscore "; }
wanted=$(printf 'highscore 0 Bob 230\nhighscore 1 Ann 200')
status=0
fh_xserver || exit 1

fh_start || exit 1
wait_screen mainmenu || exit 1
# B on Bob's player folder, its log apart.
bob_log=$FH_WORK/bob.log
KESTRELIX_USER_DIR=$bob windowed=1 "$FH_PROGRAM" 2> "$bob_log" &
bob_pid=$!
until=$((SECONDS + FH_LIMIT))
until grep -q "^screen: mainmenu" "$bob_log" || [ $SECONDS -ge $until ] || ! kill -0 $bob_pid 2>/dev/null; do sleep 0.2; done
grep -q "^screen: mainmenu" "$bob_log" || { tail -20 "$bob_log"; echo "FAILED: Bob's copy did not reach its main menu"; exit 1; }

KESTRELIX_USER_DIR=$other "$FH_STATE_PROGRAM" --seed Bob 230 >/dev/null 2>&1 || { echo "cannot raise Bob's score"; exit 1; }
[ "$(table)" = "$wanted" ] || { echo "FAILED: the raised score is not in the table: $(table)"; exit 1; }

kill -TERM $bob_pid
until=$((SECONDS + FH_LIMIT))
while kill -0 $bob_pid 2>/dev/null && [ $SECONDS -lt $until ]; do sleep 0.1; done
kill -0 $bob_pid 2>/dev/null && { echo "FAILED: Bob's copy did not leave"; kill -KILL $bob_pid; status=1; }
wait $bob_pid; bob_status=$?
[ "$bob_status" -eq 0 ] || { echo "FAILED: Bob's copy left with $bob_status"; status=1; }
[ "$(table)" = "$wanted" ] || { echo "FAILED: Bob's copy wrote back the table it read:"; table; status=1; }

fh_stop || status=1
[ "${FH_STATUS:-x}" = 0 ] || { echo "FAILED: Ann's copy left with ${FH_STATUS:-none}"; status=1; }
[ "$(table)" = "$wanted" ] || { echo "FAILED: Ann's copy wrote back the table it read:"; table; status=1; }

grep -qE "AddressSanitizer|runtime error|LeakSanitizer" "$FH_LOG" "$bob_log" && { echo "FAILED: a sanitizer report"; status=1; }
[ $status -eq 0 ] && echo "two copies sharing the high scores: passed" || echo "two copies sharing the high scores: FAILED"
exit $status
