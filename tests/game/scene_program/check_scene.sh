#!/usr/bin/env bash
# Plays a fixture level in the real program under a virtual X server, by clicks on its
# pictures: check_scene.sh PROGRAM SHOTS
#
# The level (make_scene_fixture.py) has ten objects to find, each a 60 x 60 picture with a
# clear top-left corner, and one piece of scenery. The program runs on a copy of its asset
# tree whose game flow holds only this scene, which its first script starts at once. The
# driver pauses (the room must be hidden), declines to quit, resumes, clicks a clear corner
# (a miss), then each object, waits for the statistics panel, checks its rows in the log,
# takes "ok" and sees the scene leave.
set -euo pipefail
SHOTS=$(mkdir -p "$2" && realpath "$2")
HERE=$(dirname "$(realpath "$0")")
source "$HERE/../scratch_tree.sh"
KEEP_WORK=${SCENE_KEEP:-} scratch_tree "$1"
rm -f "$WORK/res/assets/gameflow.xml"
python3 "$HERE/make_scene_fixture.py" "$WORK/res" > "$WORK/clicks.txt"

export FERNHOLLOW_CAPTURE_DIR=$WORK/capture
export WORK SHOTS HERE
mkdir -p "$FERNHOLLOW_CAPTURE_DIR"

status=0
bash "$HERE/../../support/virtual_x.sh" -s "-screen 0 1024x768x24" bash -c '
  set -u
  log=$WORK/log.txt
  "$0" 2> "$log" & pid=$!
  limit=${FH_LIMIT:-300}  # seconds of the wall clock a wait may take: minutes, never tries
  wait_for() {  # the n-th line (default 1) of the log matching a pattern, at most $limit s
    local until=$((SECONDS + limit))
    while [ $SECONDS -lt $until ]; do
      [ "$(grep -c -- "$1" "$log")" -ge "${2:-1}" ] && return 0
      kill -0 $pid 2>/dev/null || { echo "the program ended while waiting for: $1"; return 1; }
      sleep 0.1
    done
    echo "timed out waiting for: $1"; return 1
  }
  count() { grep -c -- "$1" "$log" || true; }
  click() { xdotool mousemove --window "$wid" "$1" "$2"; sleep 0.05; xdotool click 1; sleep "${3:-0.2}"; }
  shot() {  # a frame drawn after now, kept as $SHOTS/scene-<name>.png
    local n; n=$(count "capture: frame")
    wait_for "capture: frame" $((n + 2)) || return 1
    cp "$FERNHOLLOW_CAPTURE_DIR/latest.png" "$SHOTS/scene-$1.png"
  }
  drive() {
    wait_for "capture: frame" || return 1
    wid=$(xdotool search --sync --onlyvisible --pid $pid 2>/dev/null | head -1)
    [ -n "$wid" ] || wid=$(xdotool search --name "Fernhollow" | head -1)
    [ -n "$wid" ] || { echo "no game window"; return 1; }
    sleep 1
    # Loading, then the first click reveals the level.
    local until=$((SECONDS + limit))
    while [ $SECONDS -lt $until ]; do
      click 400 560 0.3
      grep -q "Scene: the first click reveals" "$log" && break
    done
    wait_for "Scene: the first click reveals" || return 1
    sleep 2
    shot start || return 1
    # Paused, the room is hidden: nobody hunts on with the clock stopped. The pause button
    # opens the pause dialog, whose frame stands still (no newer one is waited for); Resume
    # closes it.
    # A click a dialog did not take (still zooming in) is made again, after a while: on a
    # busy machine a click taken late and made again would land on the room as a miss.
    until_screen() {  # until_screen NAME X Y: clicks until NAME is the top screen
      local until=$((SECONDS + limit)) look
      while [ $SECONDS -lt $until ]; do
        click "$2" "$3" 0.2
        look=$((SECONDS + 20))
        while [ $SECONDS -lt $look ]; do [ "$(grep "^screen: " "$log" | tail -1)" = "screen: $1" ] && return 0; sleep 0.1; done
      done
      echo "no screen $1 after clicks at ($2, $3)"; return 1
    }
    until_screen pausemenu 62 553 || return 1
    sleep 1.5
    cp "$FERNHOLLOW_CAPTURE_DIR/latest.png" "$SHOTS/scene-pause.png"
    # Quit Game asks first; Escape answers No and the pause dialog stays.
    until_screen quitconfirm 400 369 || return 1
    # A busy machine takes its time over the key: waited for by the clock; a key the dialog
    # did not take in a minute (still zooming in) is pressed again.
    xdotool key --window "$wid" Escape
    local top again=$((SECONDS + 60))
    until=$((SECONDS + limit))
    while top=$(grep "^screen: " "$log" | tail -1); [ "$top" != "screen: pausemenu" ]; do
      [ "$top" = "screen: quitconfirm" ] && [ $SECONDS -lt $until ] || { echo "No to quitting left the pause dialog (${top:-no screen})"; return 1; }
      [ $SECONDS -lt $again ] || { xdotool key --window "$wid" Escape; again=$((SECONDS + 60)); }
      sleep 0.1
    done
    until_screen thegame 400 183 || return 1
    sleep 1
    # A click that a dialog zoom swallowed (the tutorial opens once per player) is made
    # again, but only once the scene has taken the one before without the pattern (or, for
    # a click the scene never saw, after a while): a click taken late on a busy machine must
    # not be followed by more, which would be misses on the empty spot of a found object, and
    # three misses make a penalty.
    until_logged() {  # until_logged PATTERN X Y: clicks until the pattern is logged
      local until=$((SECONDS + limit)) look taken
      local took="Scene: click at ($2, $3) taken"
      while [ $SECONDS -lt $until ]; do
        grep -q -- "$1" "$log" && return 0
        taken=$(count "$took")
        click "$2" "$3" 0.2
        look=$((SECONDS + 30))
        while [ $SECONDS -lt $look ]; do
          grep -q -- "$1" "$log" && return 0
          [ "$(count "$took")" -gt "$taken" ] && break
          sleep 0.1
        done
      done
      echo "no \"$1\" after clicks at ($2, $3)"; return 1
    }
    read -r _ cx cy < <(grep "^corner" "$WORK/clicks.txt")
    until_logged "Scene: miss at ($cx, $cy)" "$cx" "$cy" || return 1
    local found=0
    while read -r name x y; do
      [ "$name" = corner ] && continue
      sleep 1                                        # finds apart: no quick-find bonus
      until_logged "Scene: found \"$name\"" "$x" "$y" || return 1
      found=$((found + 1))
      [ $found -eq 5 ] && { shot half || return 1; }
    done < "$WORK/clicks.txt"
    wait_for "Scene: the statistics are up" || return 1
    sleep 0.5
    shot statistics || return 1
    until_logged "Scene: leaving for the next screen" 400 427 || return 1   # ok
    wait_for "Scene: closed" || return 1             # the next screen replaced it
    sleep 1
    shot after || return 1
  }
  drive; driven=$?
  kill -TERM $pid 2>/dev/null
  wait $pid; echo "exit status $?" > "$WORK/status"
  exit $driven
' "$PROGRAM" || status=$?
cp "$WORK/log.txt" "$SHOTS/scene.log" 2>/dev/null || true
if [ $status -ne 0 ]; then
  grep -v "^capture: frame" "$WORK/log.txt" 2>/dev/null | tail -60  # the frames' lines would hide the rest
  echo "scene: the drive failed"
  exit 1
fi
# The pause frame: where two objects lie left of the pause dialog, neither their colour nor
# their colour dimmed by the pause backdrop shows (about 1200 pixels of each before).
PIXELS=$HERE/../minigames_program/pngpixels.py
for spot in "95 115 135 155 200 60 50" "95 115 135 155 89 29 23" "95 305 135 345 40 170 170" "95 305 135 345 23 75 72"; do
  set -- $spot
  n=$(python3 "$PIXELS" "$SHOTS/scene-pause.png" count "$1" "$2" "$3" "$4" "$5" "$6" "$7" 14)
  [ "$n" -lt 40 ] || { echo "paused, the room still shows: $n pixels of ($5, $6, $7) in ($1, $2)-($3, $4)"; exit 1; }
done
# The statistics panel as the player saw it: ten finds of 25 points, one miss, no hint.
rows=$(grep "Scene: level complete:" "$WORK/log.txt" | head -1)
echo "$rows"
for want in "levelscore= 250" "hintsused= 0" "goaltime= 05:00"; do
  case "$rows" in *"$want"*) ;; *) echo "statistics row missing: $want"; exit 1 ;; esac
done
# The room's celebration runs on round the statistics panel, and none of it shows on the
# panel: its slate, above the ok button, holds no pixel of the effects' warm colours.
[ "$(python3 "$PIXELS" "$SHOTS/scene-statistics.png" warm 0 0 800 600)" -gt 500 ] ||
  { echo "no celebration round the statistics panel: the frame shows nothing to check"; exit 1; }
n=$(python3 "$PIXELS" "$SHOTS/scene-statistics.png" warm 140 40 655 410)
[ "$n" -lt 20 ] || { echo "the effects show over the statistics panel: $n pixels"; exit 1; }
echo "scene: played to the end; frames in $SHOTS"
