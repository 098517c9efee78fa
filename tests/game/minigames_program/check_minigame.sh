#!/usr/bin/env bash
# Plays one mini-game in the real program under a virtual X server, by clicks, to a win
# or a loss: check_minigame.sh PROGRAM GAME OUTCOME SHOTS
#   GAME     concentration | mastermind | simon
#   OUTCOME  win | lose
#   SHOTS    folder for the frames read back on the way (kept for a look)
#
# The program runs in developer mode (Concentration deals in order, Mastermind's code is
# written to the log, Simon rings its bells in order) on a copy of its asset tree whose
# game flow holds only that game; the debug grid (key '4') opens it. The screens' debug
# lines tell the driver when to click; frames come from the program's frame capture.
set -euo pipefail
GAME=$2
OUTCOME=$3
SHOTS=$(mkdir -p "$4" && realpath "$4")
HERE=$(dirname "$(realpath "$0")")
# The asset tree, linked file by file, with the game flow and data of this check.
source "$HERE/../scratch_tree.sh"
scratch_tree "$1"
info=$(python3 - "$A/gameflow.xml" "$GAME" <<'PY'
import re, sys
text = open(sys.argv[1]).read() if len(sys.argv) > 1 else ''
for script, info in re.findall(r'<Script>\s*([^<]*?)\s*</Script>\s*<Information>\s*([^<]*?)\s*</Information>', text):
    if script.lower().endswith('/' + sys.argv[2] + '.lua'):
        print(info)
        break
PY
)
case $GAME in
  concentration) script=Concentration/Script/concentration.lua ;;
  mastermind) script=Mastermind/Script/mastermind.lua; info=3 ;;
  simon) script=Simon/Script/simon.lua ;;
  *) echo "unknown game $GAME"; exit 2 ;;
esac
rm -f "$A/gameflow.xml"
printf '<GameFlow>\n  <Screen><Script>%s</Script><Information>%s</Information></Screen>\n</GameFlow>\n' \
  "$script" "$info" > "$A/gameflow.xml"
# A first script that opens the screen layer and waits: the developer grid opens the game.
for first in HiddenObject/script/mainloop.lua HiddenObject/script/bypassflash.lua; do
  rm -f "$A/$first"
  echo 'return function() PushModal("screens") while true do WaitForMessage() end end' > "$A/$first"
done
# The developer grid, when the tree has no script of its own for it.
if [ ! -e "$A/debug/debug.lua" ]; then
  mkdir -p "$A/debug"
  echo 'MakeDialog { name = "debug", DebugWindow { name = "grid", x = 0, y = 0, w = 800, h = 600 } }' > "$A/debug/debug.lua"
fi
# Data changed for the check: a loss of Concentration is a finish after every time slot;
# Simon ends after two notes.
edit() {  # edit FILE PYTHON-EXPRESSION-ON-text
  local file=$A/$1 text
  text=$(cat "$file")
  rm -f "$file"
  TEXT=$text python3 -c "import os, re; text = os.environ['TEXT']; print($2)" > "$file"
}
if [ "$GAME" = concentration ] && [ "$OUTCOME" = lose ]; then
  edit settings.xml "re.sub(r'<TimeSlot(\d)>\s*\d+\s*</TimeSlot\d>', r'<TimeSlot\1>1</TimeSlot\1>', text)"
fi
if [ "$GAME" = simon ]; then
  edit common.xml "re.sub(r'<HintMilestone>\s*\d+\s*</HintMilestone>', '<HintMilestone>2</HintMilestone>', text)"
fi

export FERNHOLLOW_CAPTURE_DIR=$WORK/capture
export WORK GAME OUTCOME SHOTS HERE
mkdir -p "$FERNHOLLOW_CAPTURE_DIR"

status=0
bash "$HERE/../../support/virtual_x.sh" -s "-screen 0 1024x768x24" bash -c '
  set -u
  log=$WORK/log.txt
  "$0" --developer 2> "$log" & pid=$!
  source "$HERE/drive_minigame.sh"
  start=$(date +%s)
  drive; driven=$?
  echo "driven in $(( $(date +%s) - start )) s"
  kill -TERM $pid 2>/dev/null
  wait $pid; echo "exit status $?" > "$WORK/status"
  echo "ended in $(( $(date +%s) - start )) s"
  exit $driven
' "$PROGRAM" || status=$?
cp "$WORK/log.txt" "$SHOTS/$GAME-$OUTCOME.log" 2>/dev/null || true
if [ $status -ne 0 ]; then
  grep -v "^capture: frame" "$WORK/log.txt" 2>/dev/null | tail -60  # the frames' lines would hide the rest
  echo "$GAME ($OUTCOME): the drive failed"
  exit 1
fi
echo "$GAME ($OUTCOME): played to the end; frames in $SHOTS"
