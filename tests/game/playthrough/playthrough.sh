#!/usr/bin/env bash
# Plays the whole game as a player does: playthrough.sh PROGRAM SHOTS
#
# A fresh user folder; the game starts windowed in developer mode; a player is created by
# typing a name; a new game starts; every screen of the game flow (assets/gameflow.xml) is
# passed: story screens paged to their end, each hidden-object scene played by clicking its
# ten objects (the saved game names them, the level data places them), each mini-game won
# (developer mode deals Concentration in order, writes Mastermind's code to the log and
# rings Simon's bells in order), Simon lost once and played again. A room the flow comes back
# to must list objects other than its first visit's; one of them is found and the room is
# finished with the developer key. In the first revisit the program is closed and started
# again, and the game goes on from the saved game in that revisit (in the second room when
# the flow revisits none). At the
# end the high-score table must show the player, and the saved files hold what was played:
# the player's score, and no game left to continue.
# A frame of every screen is kept in SHOTS. Exit 77 when the asset tree has no game flow.
set -uo pipefail
HERE=$(dirname "$(realpath "$0")")
source "$HERE/fhdriver.sh"
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=0}
FH_SHOTS=$(mkdir -p "$2" && realpath "$2")
fh_init "$1" || exit 1
[ -f "$FH_A/gameflow.xml" ] || { echo "no gameflow.xml in the asset tree: nothing to play"; exit 77; }
rm -f "$FH_SHOTS"/*.png

NAME=Ada
# Where the screens' controls are (playfield coordinates).
MENU_NEWGAME=(625 193)
MENU_CONTINUE=(625 261)
MENU_HIGHSCORES=(625 397)
SCENE_OK=(400 438)
SCENE_HUD=(400 585)      # the object list: a click there is never counted as a miss

fh_xserver || exit 1

# The flow: one "KIND INFO" line per screen.
mapfile -t FLOW < <(python3 - "$FH_A/gameflow.xml" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
for script, info in re.findall(r'<Script>\s*([^<]*?)\s*</Script>\s*<Information>\s*([^<]*?)\s*</Information>', text):
    print(script.split('/')[-1].lower().replace('.lua', ''), info)
PY
)
[ ${#FLOW[@]} -gt 0 ] || { echo "the game flow is empty"; exit 1; }
echo "game flow: ${#FLOW[@]} screens"

# The mini-games' drive functions, for their screens. They read $log as the log of one
# game: each mini-game gets the lines from the end of the screen before it on.
source "$HERE/../minigames_program/drive_minigame.sh"
started() { log=$FH_LOG pid=$FH_PID wid=$FH_WID SHOTS=$FH_SHOTS; }

shot_no=0
pshot() { shot_no=$((shot_no + 1)); fh_shot "$(printf '%02d' $shot_no)-$1"; }
# A frame now, even when nothing moves on the screen (a dialog waiting for a click).
still() {
  shot_no=$((shot_no + 1))
  local n; n=$(fh_count "capture: frame")
  fh_wait "capture: frame" $((n + 1)) 3 > /dev/null 2>&1 || true
  cp "$FERNHOLLOW_CAPTURE_DIR/latest.png" "$FH_SHOTS/$(printf '%02d' $shot_no)-$1.png"
}
saved() { fh_state 2>/dev/null | grep "^saved 0 key=SavableGameData " ; }
saved_field() { saved | sed -n "s/.* $1=\([^ ]*\).*/\1/p"; }

# Waits (at most FH_LIMIT seconds) until the saved game's level is LEVEL.
wait_saved_level() {
  local level=$1 until=$((SECONDS + FH_LIMIT))
  while [ $SECONDS -lt $until ]; do
    [ "$(saved_field level)" = "$level" ] && return 0
    kill -0 "$FH_PID" 2>/dev/null || { fh_fail "the program ended before screen $level was saved"; return 1; }
    sleep 1
  done
  fh_fail "the saved game never reached screen $level (it holds: $(saved))"
}


story_screen() {  # story_screen INDEX FOLDER
  local count
  count=$(sed -n 's/.*<Count>\s*\([0-9]*\)\s*<\/Count>.*/\1/p' "$FH_A/$2story.xml" 2>/dev/null)
  count=${count:-1}
  wait_screen storyscreen || return 1
  sleep 1
  pshot "story-$(basename "$2")" || return 1
  # Return is the default button, next; the last page's next leaves. A frame of every page.
  # A press the screen does not take yet (a page still sliding in) is pressed again.
  local before first pages p until=$((SECONDS + FH_LIMIT))
  before=$(fh_count "^screen: ")
  first=$(fh_count "StoryScreen: page")    # the pages of the stories before this one
  while [ $SECONDS -lt $until ]; do
    pages=$(fh_count "StoryScreen: page")
    fh_key Return
    wait_changed "StoryScreen: page" "$pages" 5
    p=$(fh_count "StoryScreen: page")
    [ "$(fh_count "^screen: ")" -gt "$before" ] && return 0
    [ "$p" -gt "$pages" ] && [ $((p - first)) -lt "$count" ] && still "story-$(basename "$2")-$((p - first + 1))"
  done
  fh_fail "the story $2 of $count pictures was not left within $FH_LIMIT s of presses of Return"
}

# Waits at most SECS (a short look, not a limit: the caller goes on either way) until more
# than N log lines match PATTERN, or another screen comes on top.
wait_changed() {
  local until=$((SECONDS + $3)) screens
  screens=$(fh_count "^screen: ")
  while [ $SECONDS -lt $until ]; do
    [ "$(fh_count "$1")" -gt "$2" ] && return 0
    [ "$(fh_count "^screen: ")" -gt "$screens" ] && return 0
    sleep 0.2
  done
  return 1
}

# The scene on top: a tutorial or tip dialog over it is closed with its default button
# (Return), pressed again while the dialog does not take it yet.
scene_on_top() {
  local until=$((SECONDS + FH_LIMIT)) screens
  while [ "$(top_screen)" != thegame ]; do
    kill -0 "$FH_PID" 2>/dev/null || { fh_fail "the program ended in the scene"; return 1; }
    [ $SECONDS -lt $until ] || { fh_fail "the dialog $(top_screen) over the scene never closed"; return 1; }
    screens=$(fh_count "^screen: ")
    fh_key Return
    wait_changed "^screen: " "$screens" 5
  done
}

# Waits until the scene has taken the click after the N-th ("Scene: click at ... taken"),
# or the click went to a dialog that came up over the scene. A click not taken after a
# minute is made again at X Y (one lost on a starved X server).
click_taken() {
  local n=$1 x=$2 y=$3 until=$((SECONDS + FH_LIMIT)) again=$((SECONDS + 60))
  while [ "$(fh_count "^Scene: click at")" -le "$n" ]; do
    [ "$(top_screen)" = thegame ] || return 0
    kill -0 "$FH_PID" 2>/dev/null || { fh_fail "the program ended in the scene"; return 1; }
    [ $SECONDS -lt $until ] || { fh_fail "the scene never took a click"; return 1; }
    if [ $SECONDS -ge $again ]; then fh_click "$x" "$y" 0.05; again=$((SECONDS + 60)); fi
    sleep 0.1
  done
}

# Clicks the objects of slots 0 to LAST that are not yet found, in passes, each click taken
# by the scene before the next, until the saved game counts them all. Clicks while the
# room fades in do nothing, so passes go on, for up to FIND_LIMIT seconds (15 minutes
# unless told). Uses $pts, $index and $level of scene.
FIND_LIMIT=${FIND_LIMIT:-900}
shown_scene=
find_objects() {  # find_objects LAST
  local last=$1 pass=0 slot found want n until=$((SECONDS + FIND_LIMIT))
  want=$(printf '1%.0s' $(seq 0 "$last"))
  found=$(saved_field found)
  while :; do
    pass=$((pass + 1))
    for slot in $(seq 0 "$last"); do
      [ "${found:$slot:1}" = 1 ] && continue
      read -r _ x y _ <<< "${pts[$slot]}"
      scene_on_top || return 1
      n=$(fh_count "^Scene: click at")
      fh_click "$x" "$y" 0.05
      click_taken "$n" "$x" "$y" || return 1
    done
    [ "$shown_scene" = "$index" ] || { shown_scene=$index; still "scene-$index-play"; }
    found=$(saved_field found)
    echo "  pass $pass: found $found"
    [ "${found:0:$((last + 1))}" = "$want" ] && return 0
    [ "$SECONDS" -gt "$until" ] && break
    scene_on_top || return 1
    fh_click "${SCENE_HUD[@]}" 0.5
  done
  still "scene-$index-stuck"
  fh_fail "objects of $level never counted as found within $FIND_LIMIT s ($found): ${pts[*]}"
}

# The objects of each room's first visit, by room: a revisit must list other objects.
declare -A FIRST_LIST
listed_keys() { printf '%s\n' "${pts[@]}" | awk '{print $4}' | sed 's/^[a-z]*_\(again_\)\?//' | sort; }

scene() {  # scene INDEX LEVELXML [QUIT]
  local index=$1 level=$2 quit=${3:-}
  wait_saved_level "$index" || return 1
  local -a pts
  mapfile -t pts < <(python3 "$HERE/levelobjects.py" "$FH_A" "$FH_A/$level" $(saved_field objects | tr , ' '))
  [ ${#pts[@]} -eq 10 ] || { fh_fail "no ten objects for $level"; return 1; }
  local room; room=$(basename "$(dirname "$level")")
  case $level in
    */Revisits/*)
      local again
      again=$(comm -12 <(listed_keys) <(printf '%s\n' "${FIRST_LIST[$room]}"))
      [ -z "$again" ] || { fh_fail "the revisit of $room lists again: $again"; return 1; }
      revisit "$index" "$quit"
      return ;;
  esac
  FIRST_LIST[$room]=$(listed_keys)
  # The load screen is left by a click. With QUIT the first five objects are found, and
  # the program is closed and started again there. Then the objects not yet found.
  fh_click "${SCENE_HUD[@]}" 1
  if [ -n "$quit" ]; then
    find_objects 4 || return 1
    quit_and_resume "$index" || return 1
    fh_click "${SCENE_HUD[@]}" 1
  fi
  find_objects 9 || return 1
  sleep 5
  still "scene-$index-done"
  # The statistics panel comes up; its ok button leaves the scene. A tip that came with the
  # last find (the quick-find bonus's, say) is on top of it: its default button closes it.
  local until=$((SECONDS + FH_LIMIT))
  while [ $SECONDS -lt $until ]; do
    [ "$(saved_field level)" != "$index" ] && break
    kill -0 "$FH_PID" 2>/dev/null || break
    [ "$(top_screen)" != thegame ] && fh_key Return
    fh_click "${SCENE_OK[@]}" 1
  done
  sleep 2
}

# A revisited room: its fresh list is played, then the room is finished with the developer
# key (1: the next screen), which keeps the long flow's check short. With QUIT five objects
# are found, the program is closed and started again, and Continue must bring back this
# revisit, with its own objects, those found still found, and a sixth is found; otherwise one
# object is found.
revisit() {  # revisit INDEX [QUIT]
  local index=$1 quit=${2:-}
  fh_click "${SCENE_HUD[@]}" 1
  if [ -n "$quit" ]; then
    find_objects 4 || return 1
    quit_and_resume "$index" || return 1
    fh_click "${SCENE_HUD[@]}" 1
    # the revisit goes on with its own objects: one more of them is found
    find_objects 5 || return 1
    [ "$(saved_field found | cut -c1-6)" = 111111 ] || { fh_fail "the resumed revisit lost its finds: $(saved)"; return 1; }
  else
    find_objects 0 || return 1
  fi
  still "scene-$index-revisit"
  local until=$((SECONDS + FH_LIMIT))
  while [ $SECONDS -lt $until ]; do
    [ "$(saved_field level)" != "$index" ] && break
    fh_key 1
    sleep 1
  done
  [ "$(saved_field level)" != "$index" ] || { fh_fail "the developer key did not finish revisit $index"; return 1; }
  sleep 2
}

# The program is closed in the middle of a scene and started again; Continue on the main
# menu must bring back the same scene with the same objects, those found still found.
quit_and_resume() {
  local index=$1 before
  before=$(saved_field found)/$(saved_field objects)
  fh_stop || return 1
  [ "$FH_STATUS" = 0 ] || { fh_fail "closing in the middle of a scene: exit status $FH_STATUS"; return 1; }
  [ "$(saved_field found)/$(saved_field objects)" = "$before" ] ||
    { fh_fail "the saved objects changed at the close: $before -> $(saved)"; return 1; }
  echo "  closed in the middle of screen $index; starting again"
  fh_start --developer || return 1
  # A returning player: the splash movies first (a click skips one), then the main menu.
  local until=$((SECONDS + FH_LIMIT))
  while [ $SECONDS -lt $until ]; do
    [ "$(top_screen)" = mainmenu ] && break
    [ "$(top_screen)" = FlashContainer ] && fh_click 400 300 0.3
    sleep 1
  done
  wait_screen mainmenu || return 1
  sleep 1
  still "resume-menu"
  fh_click "${MENU_CONTINUE[@]}" 1
  wait_screen thegame || return 1
  fh_wait "Scene: loaded" || return 1
  [ "$(saved_field level)" = "$index" ] || { fh_fail "Continue did not bring back screen $index"; return 1; }
}

minigame() {  # minigame KIND INDEX OCCURRENCE
  started; GAME=$1 OUTCOME=win
  shot_no=$((shot_no + 1)); SHOT_PREFIX=$(printf "%02d-" $shot_no)
  local HERE=$HERE/../minigames_program     # where the mini-games' helpers find their tools
  : > "$FH_WORK/screen-$2.log"              # there before the copier runs: read at once
  stdbuf -oL tail -n +"$((FH_MARK + 1))" -f "$FH_LOG" >> "$FH_WORK/screen-$2.log" 2>/dev/null &
  local tailer=$!
  log=$FH_WORK/screen-$2.log
  minigame_play "$@"; local ok=$?
  kill "$tailer" 2>/dev/null; wait "$tailer" 2>/dev/null
  log=$FH_LOG
  return $ok
}

minigame_play() {
  case $1 in
    concentration) concentration_play 1 || return 1 ;;
    mastermind) mastermind_play || return 1 ;;
    simon)
      # Lost once (a wrong bell), then played again and won.
      wait_for "Simon: [0-9]* buttons, milestone" || return 1
      simon_lose_then_win || return 1 ;;
  esac
  leaves || return 1
  sleep 1
}

# Simon lost once (a wrong bell), played again, and won.
simon_lose_then_win() {
  local -a xs ys
  simon_buttons
  sleep 0.5
  tutorial || return 1
  wait_for "Simon: your turn, 1 notes" || return 1
  click "${xs[1]}" "${ys[1]}" 0.4               # not the first bell
  wait_for "Simon: a wrong note" || return 1
  wait_for "mini-game: dialog open: simonfailure" || return 1
  sleep 0.5
  still "simon-lost"
  click 400 382                                 # continue: the game again
  wait_for "Simon: your turn, 1 notes" 2 || return 1
  simon_repeat || return 1
  wait_for "Simon: result panel shown" || return 1
  sleep 0.5
  still "simon-won"
  click 400 396                                 # statistics_ok
}

play() {
  fh_start --developer || return 1
  sleep 2
  pshot "newplayer" || return 1
  wait_screen newplayer || return 1
  fh_type "$NAME"
  fh_key Return
  wait_screen mainmenu || return 1
  sleep 1
  pshot "mainmenu" || return 1
  fh_state | grep -q "^player 0 name=$NAME " || { fh_fail "the typed player was not stored"; return 1; }
  fh_click "${MENU_NEWGAME[@]}" 1
  sleep 2

  local i kind info scenes=0 revisits=0 conc=0 mm=0 has_revisits=no
  grep -q '/Revisits/' "$FH_A/gameflow.xml" && has_revisits=yes
  for i in "${!FLOW[@]}"; do
    # This screen's lines start after the last screen's "leaving for the next screen".
    FH_MARK=$(grep -n "leaving for the next screen" "$FH_LOG" | tail -1 | cut -d: -f1)
    FH_MARK=${FH_MARK:-0}
    read -r kind info <<< "${FLOW[$i]}"
    echo "screen $i: $kind $info"
    case $kind in
      storyscreen) story_screen "$i" "$info" || return 1 ;;
      hiddenobjectgame)
        # The first revisited room is closed and resumed in the middle (a game saved in a
        # revisit goes on in the revisit); so is the second room, should the flow have no revisit.
        local quit=
        case $info in
          */Revisits/*) revisits=$((revisits + 1)); [ $revisits -eq 1 ] && quit=yes ;;
          *) scenes=$((scenes + 1)); [ $scenes -eq 2 ] && [ "$has_revisits" = no ] && quit=yes ;;
        esac
        scene "$i" "$info" $quit || return 1 ;;
      concentration) conc=$((conc + 1)); minigame concentration "$i" $conc || return 1 ;;
      mastermind) mm=$((mm + 1)); minigame mastermind "$i" $mm || return 1 ;;
      simon) minigame simon "$i" 1 || return 1 ;;
      *) fh_fail "a screen the playthrough does not know: $kind"; return 1 ;;
    esac
  done
  sleep 3
  still "end"
  return 0
}

status=0
play || status=1
if [ $status -eq 0 ]; then
  # After the last screen: the high-score table (from the main menu, if the game ends there).
  sleep 3
  [ "$(top_screen)" = mainmenu ] && fh_click "${MENU_HIGHSCORES[@]}" 1
  wait_screen highscores || status=1
  sleep 1
  still "highscores"
  fh_stop || status=1
  [ "${FH_STATUS:-1}" = 0 ] || { echo "exit status ${FH_STATUS:-none} at the end"; status=1; }
  state=$(fh_state 2>/dev/null)
  echo "$state"
  score=$(sed -n "s/^highscore 0 $NAME \([0-9]*\)$/\1/p" <<< "$state")
  [ -n "$score" ] && [ "$score" -gt 0 ] || { echo "FAILED: the high-score table does not show $NAME first"; status=1; }
  # Played to its end, the game leaves nothing to continue.
  grep -q "^player 0 name=$NAME .*newUser=1" <<< "$state" || { echo "FAILED: the finished game is still offered to $NAME to continue"; status=1; }
fi
[ -n "${FH_PID:-}" ] && fh_stop KILL
cp "$FH_LOG" "$FH_SHOTS/log.txt" 2>/dev/null
if [ $status -ne 0 ]; then
  echo "playthrough FAILED; frames and log in $FH_SHOTS"
  exit 1
fi
echo "playthrough: every screen passed; frames in $FH_SHOTS"
