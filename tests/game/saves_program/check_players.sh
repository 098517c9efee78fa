#!/usr/bin/env bash
# Two players' saved games stay their own, played by the real program under a virtual X
# server:
#   1. Ada starts a new game and the window is closed on its first (story) screen: her game
#      is saved at screen 0.
#   2. Bob is chosen, starts a new game and reaches the first room (saved at screen 1); he
#      leaves to the main menu through the pause dialog, Ada is chosen again, the high-score
#      screen is opened and the window is closed there. Bob's game, still in memory, must
#      not be saved as Ada's: Ada keeps screen 0, Bob screen 1.
#   3. Started again, Ada's Continue brings back her story screen.
# Frames of the player choice and the high-score screen are kept in SHOTS.
# Usage: check_players.sh FERNHOLLOW SHOTS-DIR
set -uo pipefail
HERE=$(dirname "$(realpath "$0")")
source "$HERE/../playthrough/fhdriver.sh"
FH_SHOTS=$(mkdir -p "$2" && realpath "$2")
fh_init "$1" || exit 1
rm -f "$FH_A/Splash/splash.lua"

# Where the controls are (playfield coordinates).
MENU_NEWGAME=(625 193)
MENU_CONTINUE=(625 261)
MENU_HIGHSCORES=(625 397)
MENU_CHANGEPLAYER=(494 563)
CHOOSER_PLAYER=(181 180 431 180)   # radio buttons of players 0 and 1
PAUSE_MAINMENU=(400 307)
SCENE_HUD=(400 585)
SCENE_PAUSE=(62 552)

# Bob is player 0, Ada player 1 and current; neither has a saved game yet.
for p in "Bob 300" "Ada 700"; do
  # shellcheck disable=SC2086
  "$FH_STATE_PROGRAM" --seed $p >/dev/null 2>&1 || { echo "cannot seed the player $p"; exit 1; }
done
fh_xserver || exit 1

# The level of player I's saved game (empty when there is none).
saved_level() { fh_state 2>/dev/null | sed -n "s/^saved $1 key=SavableGameData level=\([-0-9]*\) .*/\1/p"; }
wait_saved_level() {  # wait_saved_level PLAYER LEVEL
  local until=$((SECONDS + FH_LIMIT))
  while [ $SECONDS -lt $until ]; do
    [ "$(saved_level "$1")" = "$2" ] && return 0
    sleep 0.5
  done
  fh_fail "player $1's game was never saved at screen $2 (it holds: $(saved_level "$1"))"
}
choose() {  # choose PLAYER
  fh_click "${MENU_CHANGEPLAYER[@]}" 1
  wait_screen chooseplayer || return 1
  fh_click "${CHOOSER_PLAYER[$((2 * $1))]}" "${CHOOSER_PLAYER[$((2 * $1 + 1))]}" 0.5
  fh_shot "choose-$1" || return 1
  fh_key Return
  wait_screen mainmenu || return 1
  fh_state | grep -q "^curuser $1$" || fh_fail "player $1 was not chosen"
}

status=0
run() {
  # --- 1. Ada's game, closed on its first screen ----------------------------------------
  fh_start || return 1
  wait_screen mainmenu || return 1
  sleep 1
  fh_click "${MENU_NEWGAME[@]}" 1
  wait_screen storyscreen || return 1
  wait_saved_level 1 0 || return 1
  fh_stop || return 1
  [ "$FH_STATUS" = 0 ] || { fh_fail "closing on the story screen: exit status $FH_STATUS"; return 1; }

  # --- 2. Bob plays on; Ada is chosen and the window closed on the high scores -----------
  fh_start || return 1
  wait_screen mainmenu || return 1
  sleep 1
  choose 0 || return 1
  fh_click "${MENU_NEWGAME[@]}" 1
  wait_screen storyscreen || return 1
  local until=$((SECONDS + FH_LIMIT))
  while [ $SECONDS -lt $until ]; do
    [ "$(top_screen)" = thegame ] && break
    fh_key Return
    sleep 1.5
  done
  wait_screen thegame || return 1
  wait_saved_level 0 1 || return 1
  fh_wait "Scene: loaded" 1 || return 1
  fh_click "${SCENE_HUD[@]}" 1              # the click that begins the room
  # The tutorial closes with its default button; then the pause button.
  until=$((SECONDS + FH_LIMIT))
  while [ $SECONDS -lt $until ]; do
    case $(top_screen) in
      pausemenu) break ;;
      thegame) fh_click "${SCENE_PAUSE[@]}" 1 ;;
      *) fh_key Return; sleep 1 ;;
    esac
  done
  wait_screen pausemenu || return 1
  fh_click "${PAUSE_MAINMENU[@]}" 1
  wait_screen mainmenu || return 1
  sleep 1
  choose 1 || return 1
  fh_click "${MENU_HIGHSCORES[@]}" 1
  wait_screen highscores || return 1
  fh_shot highscores-ada || return 1
  fh_stop || return 1
  [ "$FH_STATUS" = 0 ] || { fh_fail "closing on the high scores: exit status $FH_STATUS"; return 1; }
  [ "$(saved_level 1)" = 0 ] || { fh_fail "Ada's game was saved over: screen $(saved_level 1), not 0"; return 1; }
  [ "$(saved_level 0)" = 1 ] || { fh_fail "Bob's game is at screen $(saved_level 0), not 1"; return 1; }

  # --- 3. Ada's Continue ------------------------------------------------------------------
  fh_start || return 1
  wait_screen mainmenu || return 1
  sleep 1
  fh_click "${MENU_CONTINUE[@]}" 1
  wait_screen storyscreen || return 1
  fh_stop || return 1
  echo "players: Ada kept screen 0, Bob screen 1; Continue brought back Ada's story screen"
}
run || status=1
grep -qE "AddressSanitizer|runtime error|LeakSanitizer" "$FH_LOG" && { echo "FAILED: a sanitizer report"; status=1; }
cp "$FH_LOG" "$FH_SHOTS/players.log"
[ $status -eq 0 ] && echo "players' saved games: passed" || echo "players' saved games: FAILED"
exit $status
