#!/usr/bin/env bash
# Runs the sample as a user with broken surroundings would:
#  1. without any display: it must fail at once with "No display could be opened";
#  2. under a virtual X server with damaged copies of the dialog's panel and the screen's
#     background pictures and an OK command that fails: the failure is reported with its
#     file and line, the buttons inside the damaged panel still work, and the screen
#     script goes on (the dialog opens again and Escape answers it);
#  3. with a screen script that fails at its start: the sample leaves with status 1.
set -euo pipefail
SAMPLE=$1
XRUN=$(dirname "$(realpath "$0")")/../../tests/support/virtual_x.sh
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export KESTRELIX_USER_DIR=$WORK/user KESTRELIX_COMMON_DIR=$WORK/common KESTRELIX_DESKTOP_DIR=$WORK/desktop
export WORK
fail() { echo "$*"; for f in "$WORK"/*.log; do [ -f "$f" ] && { echo "--- $f"; cat "$f"; }; done; exit 1; }

# 1. No display.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u KX_ALLOW_OFFSCREEN timeout 30 "$SAMPLE" \
  > "$WORK/nodisplay.log" 2>&1 || status=$?
[ "$status" -ne 0 ] && [ "$status" -ne 124 ] || fail "without a display the sample ended with status $status"
grep -q "No display could be opened" "$WORK/nodisplay.log" || fail "no message without a display"

# A copy of the sample's assets to damage.
make_resources() {
  rm -rf "$WORK/res"
  mkdir -p "$WORK/res"
  cp -r "$(dirname "$SAMPLE")/assets" "$WORK/res/assets"
}

# 2. Damaged pictures and a failing command.
make_resources
printf '\x89PNG\r\n\x1a\nnot the rest of a picture' > "$WORK/res/assets/sample/panel.png"
head -c 3000 /dev/urandom > "$WORK/res/assets/sample/background.png"
sed -i 's/gAnswerVolume = SampleSliderPercent("volume")/gAnswerVolume = SampleSliderPercent("volume")\n        NoSuchFunction()/' \
  "$WORK/res/assets/sample/dialog.lua"
grep -q NoSuchFunction "$WORK/res/assets/sample/dialog.lua" || fail "the dialog script was not changed"
KESTRELIX_SAMPLE_FRAME=$WORK/frame.ppm KESTRELIX_RESOURCE_DIR=$WORK/res bash "$XRUN" bash -c '
  set -u
  log=$WORK/damaged.log
  "$0" 2> "$log" & pid=$!
  wait_for() {  # the n-th line (default 1) in the log that matches, at most 30 s
    for i in $(seq 1 300); do [ "$(grep -c "$1" "$log")" -ge "${2:-1}" ] && return 0; sleep 0.1; done
    echo "timed out waiting for: $1"; return 1
  }
  drive() {
    wait_for "sample: frame written" || return 1
    cp "$KESTRELIX_SAMPLE_FRAME" "$WORK/dialog.ppm"
    sleep 1
    wid=$(xdotool search --name "Kestrelix sample" | head -1)
    [ -n "$wid" ] || { echo "no sample window"; return 1; }
    # The panel failed: it spans its parent, so the OK button lies at its own place (50, 210).
    xdotool mousemove --window "$wid" 70 222 click 1
    wait_for "sample: dialog answered ok" || return 1
    sleep 0.5
    xdotool mousemove --window "$wid" 330 535 click 1          # the screen'"'"'s Dialog button
    wait_for "sample: dialog open" 2 || return 1
    sleep 0.5
    xdotool key Escape
    wait_for "sample: dialog answered cancel" || return 1
  }
  drive; driven=$?
  kill -TERM $pid
  wait $pid; echo "$?" > "$WORK/damaged.status"
  exit $driven
' "$SAMPLE" || fail "driving the damaged sample failed"
[ "$(cat "$WORK/damaged.status")" = 0 ] || fail "the damaged sample did not end with 0 on SIGTERM"
grep -q "cannot load the picture sample/panel.png" "$WORK/damaged.log" || fail "the damaged panel was not reported"
grep -q "cannot load the picture sample/background.png" "$WORK/damaged.log" || fail "the damaged background was not reported"
grep -Eq "Lua error: in a command: .*dialog.lua:[0-9]+:.*NoSuchFunction" "$WORK/damaged.log" \
  || fail "the failing command was not reported with its file and line"

# Under the dialog the screen shows its background colour where the pictures failed: the
# frame is cleared, nothing of an earlier frame shows through.
for xy in "10 10" "450 350" "700 100"; do
  read -r x y <<< "$xy"
  read -r r g b < <(od -An -tu1 -j $((15 + (y * 800 + x) * 3)) -N 3 "$WORK/dialog.ppm")
  for pair in "$r:26" "$g:51" "$b:102"; do
    got=${pair%%:*} want=${pair##*:}
    [ $((got - want)) -le 3 ] && [ $((want - got)) -le 3 ] || fail "pixel ($x, $y) of the damaged dialog: $r $g $b"
  done
done

# 3. A screen script that fails at its start.
make_resources
printf 'return function()\n  local broken = nil\n  broken.field = 1\nend\n' > "$WORK/res/assets/sample/main.lua"
status=0
KESTRELIX_RESOURCE_DIR=$WORK/res timeout 60 bash "$XRUN" "$SAMPLE" 2> "$WORK/broken.log" || status=$?
[ "$status" -eq 1 ] || fail "the sample with a broken screen script ended with status $status, not 1"
grep -q "main.lua:3:" "$WORK/broken.log" || fail "the broken script's error was not reported with its line"
grep -q "sample: the screen script failed" "$WORK/broken.log" || fail "the sample did not say why it left"
echo "sample checked: no display, damaged pictures, a failing command and a broken script"
