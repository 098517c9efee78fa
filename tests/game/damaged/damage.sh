#!/usr/bin/env bash
# One row of cases.txt: damage.sh PROGRAM CASE SHOTS
# The program runs on a scratch copy of its assets with one file damaged, for a returning
# player with a row in the high-score table; the damage must show as its debug line, the
# game must go on (a frame drawn after it) or leave with a clean status, and the player
# and the table must be as they were.
set -uo pipefail
HERE=$(dirname "$(realpath "$0")")
source "$HERE/../playthrough/fhdriver.sh"
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=0}
CASE=$2
FH_SHOTS=$(mkdir -p "$3" && realpath "$3")
row=$(grep -E "^$CASE *\|" "$HERE/cases.txt") || { echo "no case $CASE"; exit 2; }
IFS='|' read -r _ damage pattern start <<< "$row"
damage=$(echo $damage) pattern=$(sed 's/^ *//; s/ *$//' <<< "$pattern") start=$(echo $start)
fh_init "$1" || exit 1
[ -f "$FH_A/gameflow.xml" ] || { echo "no game flow in the asset tree"; exit 77; }

# --- The damages ---------------------------------------------------------------------------
real_file() { [ -e "$FH_A/$1" ] || { echo "the asset $1 is missing: nothing to damage"; exit 77; }; fh_replace "$1"; }
truncate_file() { real_file "$1"; truncate -s "$2" "$FH_A/$1"; }
garble_middle() {
  real_file "$1"
  local size; size=$(stat -c %s "$FH_A/$1")
  head -c 4096 /dev/urandom | dd of="$FH_A/$1" bs=1 seek=$((size / 2)) conv=notrunc status=none
}
append_text() { real_file "$1"; printf '\n%s\n' "$2" >> "$FH_A/$1"; }
prepend_text() { real_file "$1"; { printf '%s\n' "$2"; cat "$FH_A/$1"; } > "$FH_WORK/t" && mv "$FH_WORK/t" "$FH_A/$1"; }
remove_file() { real_file "$1"; rm -f "$FH_A/$1"; }
zero_fill() { real_file "$1"; head -c "$(stat -c %s "$FH_A/$1")" /dev/zero > "$FH_WORK/t" && mv "$FH_WORK/t" "$FH_A/$1"; }
# One bit flipped: the top bit of the byte at the middle (or at the given offset).
flip_bit() {
  local f=$1 at=${2:-} size; size=$(stat -c %s "$f")
  at=${at:-$((size / 2))}
  local byte; byte=$(od -An -tu1 -j "$at" -N1 "$f" | tr -d ' ')
  printf "$(printf '\\%03o' $((byte ^ 0x80)))" | dd of="$f" bs=1 seek="$at" conv=notrunc status=none
}
flip_byte() { real_file "$1"; flip_bit "$FH_A/$1"; }
zero_common() { head -c "$(stat -c %s "$FH_WORK/common/$1")" /dev/zero > "$FH_WORK/common/$1.z" && mv "$FH_WORK/common/$1.z" "$FH_WORK/common/$1"; }
# The top bit of the third byte of the first row's score: a score no game can reach.
flip_score() { flip_bit "$FH_WORK/common/$1" 154; }
garble_user() { head -c 300 /dev/urandom > "$FH_WORK/user/$1"; }
garble_common() { head -c "$2" /dev/urandom > "$FH_WORK/common/$1"; }
cut_common() { truncate -s "$2" "$FH_WORK/common/$1"; }
first_level() {
  python3 - "$FH_A/gameflow.xml" <<'PY'
import re, sys
for script, info in re.findall(r'<Script>\s*([^<]*?)\s*</Script>\s*<Information>\s*([^<]*?)\s*</Information>', open(sys.argv[1]).read()):
    if 'hiddenobjectgame' in script.lower():
        print(info)
        break
PY
}
edit_level() {  # edit_level PYTHON-EXPRESSION-ON-text
  LEVEL=$(first_level)
  [ -n "$LEVEL" ] || { echo "no scene in the game flow"; exit 77; }
  real_file "$LEVEL"
  TEXT=$(cat "$FH_A/$LEVEL") python3 -c "import os, re; text = os.environ['TEXT']; print($1)" > "$FH_WORK/t"
  mv "$FH_WORK/t" "$FH_A/$LEVEL"
}
# The first room's level file, damaged by a function of its name: room_level half_file.
room_level() {
  LEVEL=$(first_level)
  [ -n "$LEVEL" ] || { echo "no scene in the game flow"; exit 77; }
  "$1" "$LEVEL"
}
half_file() { real_file "$1"; truncate -s $(( $(stat -c %s "$FH_A/$1") / 2 )) "$FH_A/$1"; }
drop_object_list() { edit_level "re.sub(r'<HiddenObjectList>.*</HiddenObjectList>', '', text, flags=re.S)"; }
nine_candidates() {
  edit_level "(lambda parts: ''.join(p if i < 2 * 9 + 1 else p.replace('<IsHiddenObject>True', '<IsHiddenObject>False') for i, p in enumerate(parts)))(re.split(r'(<IsHiddenObject>True</IsHiddenObject>)', text))"
  local n; n=$(grep -c "<IsHiddenObject>True" "$FH_A/$LEVEL")
  [ "$n" -eq 9 ] || { echo "the damaged level has $n candidates, not 9"; exit 1; }
}

# --- The run -------------------------------------------------------------------------------
# The flow index of the first screen whose script is of a kind (hiddenobjectgame,
# storyscreen, concentration).
flow_index() {
  python3 - "$FH_A/gameflow.xml" "$1" <<'PY'
import re, sys
for i, script in enumerate(re.findall(r'<Script>\s*([^<]*?)\s*</Script>', open(sys.argv[1]).read())):
    if sys.argv[2] in script.lower():
        print(i)
        break
PY
}
if [ "$start" = continue ]; then
  # A "continue" start: the player's game is saved in the first room with two finds (the
  # room's first ten objects to find), read before any damage.
  room=$(flow_index hiddenobjectgame) LEVEL=$(first_level)
  [ -n "$room" ] && [ -n "$LEVEL" ] || { echo "no scene in the game flow"; exit 77; }
  objects=$(python3 -c "
import re, sys
blocks = re.findall(r'<HiddenObject>(.*?)</HiddenObject>', open(sys.argv[1], encoding='utf-8').read(), re.S)
print(','.join([str(i) for i, b in enumerate(blocks) if '<IsHiddenObject>True' in b][:10]))" "$FH_A/$LEVEL")
  "$FH_STATE_PROGRAM" --seed Ada 1234 "$room" "$objects" 1100000000 2>/dev/null || { echo "cannot seed the player"; exit 1; }
else
  "$FH_STATE_PROGRAM" --seed Ada 1234 2>/dev/null || { echo "cannot seed the player"; exit 1; }
fi
before=$(fh_state 2>/dev/null)
# The rooms skipped on Continue, the screen the game is saved at then, and what the player is
# told ($told empty: nothing to tell).
told= next_screen=
case $CASE in
  room_level_*)
    next_screen=$((room + 1))
    told="The $(basename "$(dirname "$LEVEL")")'s data is damaged, so it is skipped." ;;
  rooms_script_*)
    # Every room up to the first other screen after the saved one.
    read -r next_screen told < <(python3 - "$FH_A/gameflow.xml" "$room" <<'PY'
import re, sys
screens = re.findall(r'<Script>\s*([^<]*?)\s*</Script>\s*<Information>\s*([^<]*?)\s*</Information>', open(sys.argv[1]).read())
i, names = int(sys.argv[2]), []
while i < len(screens) and 'hiddenobjectgame' in screens[i][0].lower():
    names.append('the ' + screens[i][1].rstrip('/').split('/')[-2])
    i += 1
if len(names) == 1:
    text = names[0][0].upper() + names[0][1:] + "'s data is damaged, so it is skipped."
else:
    text = 'The data of ' + ', '.join(names[:-1]) + ' and ' + names[-1] + ' is damaged, so they are skipped.'
print(i, text)
PY
) ;;
esac
eval "$damage" || exit 1
found_table=$(md5sum < "$FH_WORK/common/highscores.txt")
echo "case $CASE: $damage; wants: $pattern"

fh_xserver || exit 1
status=0
# The flow entry a "scene", "story" or "minigame" start opens: the first whose script is
# of that kind.
case $start in
  scene) kind=hiddenobjectgame ;;
  story) kind=storyscreen ;;
  minigame) kind=concentration ;;
  *) kind= ;;
esac
if [ -n "$kind" ]; then
  if fh_start --developer; then
    sleep 4
    fh_key Escape            # past a splash movie, should one play
    sleep 2
    # The debug grid: a cell per flow entry, row by row; the scene's cell is opened.
    index=$(flow_index "$kind")
    count=$(grep -c "<Screen>" "$FH_A/gameflow.xml")
    n=$(python3 -c "import math; print(math.ceil(math.sqrt($count)))")
    fh_key 4
    sleep 2
    fh_click $(( (index % n) * (800 / n) + 400 / n )) $(( (index / n) * (600 / n) + 300 / n )) 1
  fi
elif [ "$start" = continue ]; then
  fh_continue || true
else
  fh_start || true
fi
# A program that left by itself has said all it will say.
if kill -0 "$FH_PID" 2>/dev/null; then
  fh_wait "$pattern" 1 || status=1
else
  fh_runlog | grep -qE -- "$pattern" || { fh_fail "no debug line matching: $pattern"; status=1; }
fi
# Skipped rooms are told on screen once, in one notice, which OK closes.
if [ -n "$told" ] && [ -n "${FH_PID:-}" ] && kill -0 "$FH_PID" 2>/dev/null; then
  if wait_screen savefailed 120; then
    sleep 2                  # the dialog drawn over the next screen
    fh_shot "$CASE-notice" || status=1
    fh_runlog | grep -qF "PlayerNotice: the player is told: $told" || { fh_fail "the notice does not say: $told"; status=1; }
    fh_key Escape
    sleep 2
    [ "$(top_screen)" != savefailed ] || { echo "FAILED: the notice does not close"; status=1; }
  else
    status=1
  fi
fi
if [ -n "${FH_PID:-}" ] && kill -0 "$FH_PID" 2>/dev/null; then
  sleep 2
  # The game goes on: it still draws and answers a click.
  fh_click 400 300 0.5
  fh_shot "$CASE" || status=1
  fh_stop || status=1
  case ${FH_STATUS:-x} in
    0) ;;
    *) echo "FAILED: exit status ${FH_STATUS:-none} after the damage"; status=1 ;;
  esac
else
  # It left by itself: a clean status is wanted (no signal, no sanitizer report).
  wait "$FH_PID"; FH_STATUS=$?
  echo "the program left by itself with status $FH_STATUS"
  [ "$FH_STATUS" -lt 128 ] || status=1
  FH_PID=
fi
grep -qE "AddressSanitizer|runtime error|LeakSanitizer" "$FH_LOG" && { echo "FAILED: a sanitizer report"; status=1; }
after=$(fh_state 2>/dev/null)
players() { grep -E "^player [0-9]+ name=" <<< "$1" | sed 's/ tutorials=.*//; s/ newUser=.*//'; }
table() { grep "^highscore " <<< "$1"; }
case $CASE in
  garbage_prefs) [ "$(table "$before")" = "$(table "$after")" ] || { echo "FAILED: the high-score table changed"; status=1; } ;;
  garbage_highscores|empty_highscores)
    [ "$(players "$before")" = "$(players "$after")" ] || { echo "FAILED: the players changed"; status=1; }
    grep -q "^highscores bytes=192" <<< "$after" || { echo "FAILED: the damaged table was not written back whole"; status=1; }
    [ -z "$(table "$after")" ] || { echo "FAILED: garbage became rows of the table"; status=1; } ;;
  zeroed_highscores|flipped_highscores)
    [ "$(players "$before")" = "$(players "$after")" ] || { echo "FAILED: the players changed"; status=1; }
    grep -q "^highscores bytes=192" <<< "$after" || { echo "FAILED: the table was not kept whole"; status=1; }
    [ -z "$(table "$after")" ] || { echo "FAILED: the damaged row is still in the table"; status=1; } ;;
  short_highscores)
    [ "$(players "$before")" = "$(players "$after")" ] || { echo "FAILED: the players changed"; status=1; }
    [ -n "$(table "$before")" ] && [ "$(table "$before")" = "$(table "$after")" ] || { echo "FAILED: the whole rows of the cut table were lost"; status=1; }
    grep -q "^highscores bytes=192" <<< "$after" || { echo "FAILED: the cut table was not written back whole"; status=1; } ;;
  *)
    [ "$(players "$before")" = "$(players "$after")" ] || { echo "FAILED: the players changed"; status=1; }
    [ "$(table "$before")" = "$(table "$after")" ] || { echo "FAILED: the high-score table changed"; status=1; } ;;
esac
case $CASE in
  garbage_highscores|empty_highscores|flipped_highscores|short_highscores)
    [ "$(md5sum < "$FH_WORK/common/highscores.txt.damaged" 2>/dev/null)" = "$found_table" ] ||
      { echo "FAILED: the damaged table as found is not kept aside"; status=1; } ;;
esac
# A continued game whose flow cannot be read stays where it was saved. Rooms that cannot be
# played are skipped: the game goes on and is saved at the next screen that opens, with
# its score and hints, and nothing of the skipped room.
if [ "$start" = continue ]; then
  saved() { grep "^saved " <<< "$1"; }
  field() { sed -n "s/.* $2=\([^ ]*\).*/\1/p" <<< "$(saved "$1")"; }
  if [ -n "$next_screen" ]; then
    [ "$(field "$after" level)" = "$next_screen" ] && [ "$(field "$after" score)" = "$(field "$before" score)" ] &&
      [ "$(field "$after" hints)" = "$(field "$before" hints)" ] && [ "$(field "$after" found)" = 0000000000 ] ||
      { echo "FAILED: the saved game is not at the next screen $next_screen with its score and hints"; status=1; }
  else
    [ -n "$(saved "$before")" ] && [ "$(saved "$before")" = "$(saved "$after")" ] ||
      { echo "FAILED: the saved game changed"; status=1; }
  fi
fi
case $CASE in
  settings_*|strings_*)
    # A file read by several readers is said to be damaged once.
    told=$(grep -cE "(settings|strings)\.xml is damaged" "$FH_LOG")
    [ "$told" -eq 1 ] || { echo "FAILED: the damage was told $told times, not once"; status=1; } ;;
  gameflow_*)
    # The player is told on screen and stays at the main menu.
    grep -q "^screen: datadamaged" <<< "$(fh_runlog)" || { echo "FAILED: no notice of the damaged data"; status=1; }
    fh_runlog | grep -qE "^screen: (thegame|highscores)" &&
      { echo "FAILED: the game left the main menu"; status=1; } ;;
  room_level_*|rooms_script_*)
    [ "$(fh_runlog | grep -c "^screen: savefailed")" -eq 1 ] || { echo "FAILED: the skipped rooms were not told once"; status=1; } ;;
esac
case $CASE in
  room_level_*)
    # The game was saved at the next room: Continue opens it, nothing is skipped or told.
    if [ $status -eq 0 ]; then
      rm -f "$FH_A/$LEVEL"
      ln -s "$FH_ASSET_SOURCE/$LEVEL" "$FH_A/$LEVEL"
      next_level=$(python3 -c "
import re, sys
print(re.findall(r'<Information>\s*([^<]*?)\s*</Information>', open(sys.argv[1]).read())[int(sys.argv[2])])" "$FH_A/gameflow.xml" "$next_screen")
      fh_continue && fh_wait "Scene: opens $next_level" 1 60 && fh_wait "Scene: loaded; a click begins" 1 120 || status=1
      fh_runlog | grep -qE "cannot be shown|^screen: savefailed" && { echo "FAILED: a room was skipped or told again"; status=1; }
      fh_stop || status=1
    fi ;;
esac
cp "$FH_LOG" "$FH_SHOTS/$CASE.log"
if [ $status -ne 0 ]; then
  echo "---- before ----"; echo "$before"; echo "---- after ----"; echo "$after"
  grep -v "capture: frame" "$FH_LOG" | tail -30
  echo "damaged content ($CASE): FAILED"
  exit 1
fi
echo "damaged content ($CASE): reported and survived"
