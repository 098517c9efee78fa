#!/usr/bin/env bash
# The player screens of the real game under a virtual X server, driven with real X input:
# check_players.sh FERNHOLLOW SHOTS
#
#   1. A fresh start: the name entry (the main menu's parchment is not behind it). A click on the dialog beside the field, then "Zoë"
#      typed (a letter beyond ASCII) and Return: the player "Zoë" is stored and greeted.
#   2. Change Player: the chooser; New Player: the dialog; "Zoë" again is refused as taken,
#      and a letter the fonts cannot draw (Ω) is refused with its message.
#      Quit asks first: No stays, Yes ends the run; the next start comes back to the menu.
#   3. Rename: the name entry holds "Zoë"; BackSpace, "ey" and Return make her "Zoey".
#   4. Delete asks first: Return (No) keeps Zoey, Yes deletes her.
# The frames of each step are kept in SHOTS for a look.
set -uo pipefail
HERE=$(dirname "$(realpath "$0")")
source "$HERE/../playthrough/fhdriver.sh"
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=0}
FH_SHOTS=$(mkdir -p "$2" && realpath "$2")
fh_init "$1" || exit 1
rm -f "$FH_A/Splash/splash.lua"          # straight to the name entry
fh_xserver || exit 1
# A keyboard that types "ë" with one key (Albanian), so that X input can type it. The
# program reads its keyboard when the keyboard changes: it is changed again once the
# program runs, and given time to take each change.
keyboard() { sleep 2; setxkbmap -layout "$1" || return 1; sleep 2; }

# Dialog panels are centred: the chooser (572 x 452) at (114, 74), the name entry and the
# delete question (472 x 312) at (164, 144); a button (188 x 54, the chooser's New,
# Rename and Delete 165 x 47) is clicked at its middle.
CHOOSER_NEW=(225 419)
CHOOSER_RENAME=(400 419)
CHOOSER_DELETE=(575 419)
CHOOSER_CANCEL=(504 481)
MENU_CHANGEPLAYER=(494 563)
DELETE_YES=(298 391)
MENU_QUIT=(694 563)
QUIT_YES=(298 391)

players() { fh_state 2>/dev/null | grep "^player " | sed 's/^player [0-9]* name=\([^ ]*\) .*/\1/' | tr '\n' ' '; }
# expect_players NAMES WHAT: the stored players are NAMES ("Zoë " or ""), read again for
# up to FH_LIMIT seconds (the program may be rewriting its file, or still at the step before).
expect_players() {
  local until=$((SECONDS + FH_LIMIT))
  while [ $SECONDS -lt $until ]; do
    [ "$(players)" = "$1" ] && return 0
    sleep 1
  done
  fh_fail "$2: the stored players are \"$(players)\""
}

drive() {
  fh_start || return 1
  wait_screen newplayer || return 1
  keyboard us && keyboard al || { fh_fail "setxkbmap failed"; return 1; }
  fh_shot newplayer || return 1
  fh_click 400 240 0.5                    # on the question, beside the field
  fh_type "Zoë"
  sleep 0.5
  fh_shot newplayer-typed || return 1
  fh_key Return
  wait_screen mainmenu || return 1
  sleep 1
  fh_shot mainmenu || return 1
  expect_players "Zoë " "the first player typed" || return 1

  # Quit asks first: Escape (No) stays in the menu, Yes ends the run with 0, and the next
  # start greets the player again.
  fh_click "${MENU_QUIT[@]}" 1
  wait_screen quitconfirm || return 1
  sleep 1
  fh_shot quit-question || return 1
  fh_key Escape
  wait_screen mainmenu || return 1
  sleep 1
  kill -0 "$FH_PID" 2>/dev/null || { fh_fail "No to the quit question ended the run"; return 1; }
  fh_click "${MENU_QUIT[@]}" 1
  wait_screen quitconfirm || return 1
  fh_click "${QUIT_YES[@]}" 1
  local until=$((SECONDS + FH_LIMIT))
  while [ $SECONDS -lt $until ]; do kill -0 "$FH_PID" 2>/dev/null || break; sleep 0.1; done
  fh_stop || return 1
  [ "$FH_STATUS" = 0 ] || { fh_fail "Yes to the quit question: the run ended with $FH_STATUS"; return 1; }
  fh_start || return 1
  wait_screen mainmenu || return 1
  keyboard us && keyboard al || { fh_fail "setxkbmap failed"; return 1; }

  fh_click "${MENU_CHANGEPLAYER[@]}" 1
  wait_screen chooseplayer || return 1
  sleep 1
  fh_shot chooser || return 1
  fh_click "${CHOOSER_NEW[@]}" 1
  wait_screen newplayer || return 1
  sleep 1
  fh_shot newplayer-dialog || return 1
  fh_type "Zoë"
  fh_key Return
  fh_wait "new player refused: That name is already taken" 1 || return 1
  sleep 1
  fh_shot newplayer-taken || return 1
  for _ in 1 2 3; do fh_key BackSpace; done
  # Ω from a Greek keyboard.
  keyboard gr || return 1
  fh_type "Ω"
  fh_wait "U\+03A9 cannot be drawn" 1 || return 1
  keyboard al || return 1
  fh_shot newplayer-refused || return 1
  fh_key Escape
  wait_screen chooseplayer || return 1
  expect_players "Zoë " "after the refusals" || return 1

  fh_click "${CHOOSER_RENAME[@]}" 1
  wait_screen newplayer || return 1
  sleep 1
  fh_shot rename-dialog || return 1
  fh_key BackSpace
  fh_type "ey"
  fh_key Return
  wait_screen chooseplayer || return 1
  expect_players "Zoey " "after the rename" || return 1
  sleep 1
  fh_shot chooser-renamed || return 1

  fh_click "${CHOOSER_DELETE[@]}" 1
  wait_screen deleteplayer || return 1
  sleep 1
  fh_shot delete-question || return 1
  fh_key Return                           # No is the default
  wait_screen chooseplayer || return 1
  expect_players "Zoey " "after No" || return 1
  fh_click "${CHOOSER_DELETE[@]}" 1
  wait_screen deleteplayer || return 1
  fh_click "${DELETE_YES[@]}" 1
  wait_screen chooseplayer || return 1
  sleep 1
  fh_shot chooser-empty || return 1
  expect_players "" "after Yes" || return 1
  fh_stop || return 1
  return 0
}

status=0
drive || status=1
cp "$FH_LOG" "$FH_SHOTS/players.log" 2>/dev/null
[ $status -eq 0 ] && echo "players: every step passed; frames in $FH_SHOTS" || echo "players: FAILED; frames in $FH_SHOTS"
exit $status
