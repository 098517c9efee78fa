# Sourced by check_minigame.sh inside the virtual X server: $log is the program's debug
# log, $pid the program. drive returns 0 when the game was played to the wanted end.

# The n-th line (default 1) of the log matching a pattern, waited for at most SECS of the
# wall clock (default FH_LIMIT, 5 minutes: the frame capture slows the program down a lot
# under the sanitizers, and a busy machine more).
wait_for() {
  local until=$((SECONDS + ${3:-${FH_LIMIT:-300}}))
  while :; do
    if [ "$(grep -c -- "$1" "$log")" -ge "${2:-1}" ]; then
      [ -n "${DRIVE_TRACE:-}" ] && echo "$(date +%s.%N | cut -c7-14) $1"
      return 0
    fi
    kill -0 $pid 2>/dev/null || { echo "the program ended while waiting for: $1"; return 1; }
    [ $SECONDS -lt $until ] || break
    sleep 0.1
  done
  echo "timed out waiting for: $1"
  return 1
}
count() { grep -c -- "$1" "$log" || true; }
click() {
  xdotool mousemove --window "$wid" "$1" "$2"
  sleep 0.05
  xdotool click 1
  sleep "${3:-0.15}"
}
# The latest frame, kept as $SHOTS/<game>-<outcome>-<name>.png: a frame drawn after now
# when one comes (a still screen draws none; a small move of the pointer asks for one).
shot() {
  local n i
  n=$(count "capture: frame")
  for i in $(seq 1 30); do
    [ "$(count "capture: frame")" -ge $((n + 2)) ] && break
    [ $((i % 10)) -eq 0 ] && xdotool mousemove_relative 1 0
    sleep 0.1
  done
  cp "$FERNHOLLOW_CAPTURE_DIR/latest.png" "$SHOTS/${SHOT_PREFIX:-}$GAME-$OUTCOME-$1.png"
}
pixels() { python3 "$HERE/pngpixels.py" "$SHOTS/${SHOT_PREFIX:-}$GAME-$OUTCOME-$1.png" "${@:2}"; }
# expect WHAT VALUE MIN: a number read from a frame must reach MIN.
expect() {
  if [ "${2:-0}" -ge "$3" ]; then return 0; fi
  echo "frame check failed: $1: $2, want at least $3"
  return 1
}
# The result panel's text, in its label colour (0.5, 0.65, 0.72), over the panel.
expect_panel() {
  expect "$GAME panel text" "$(pixels panel count 250 120 560 330 127 165 183 14)" 500
}
# The win effect runs on round the result panel, and none of it shows on the panel: its
# slate above the ok button (the box X0 Y0 X1 Y1) holds no pixel of the effects' warm colours.
expect_effects_under_panel() {
  expect "$GAME win effect round the panel" "$(pixels panel warm 0 0 800 600)" 500 || return 1
  local on; on=$(pixels panel warm "$@")
  [ "$on" -lt 20 ] || { echo "frame check failed: the effects show over the result panel ($on pixels)"; return 1; }
}
# The retry question's text, in the message colour (0.5, 0.65, 0.72), stands under its
# header and clear of the Retry and Continue buttons (y 380 on).
expect_retry_text() {
  expect "$GAME retry text" "$(pixels "$1" count 190 270 630 340 127 165 183 14)" 500 || return 1
  local low; low=$(pixels "$1" count 190 340 630 378 127 165 183 14)
  [ "$low" -lt 50 ] || { echo "frame check failed: the retry text runs down onto its buttons ($low pixels)"; return 1; }
}
# Pixels of the area that changed between two kept frames.
changed() { python3 "$HERE/pngpixels.py" "$SHOTS/${SHOT_PREFIX:-}$GAME-$OUTCOME-$1.png" differ "$SHOTS/${SHOT_PREFIX:-}$GAME-$OUTCOME-$2.png" "${@:3}"; }
# Closes the game's tutorial when it opens (once per player), once the screen has faded in.
tutorial() {
  wait_for "mini-game: tutorial" || return 1
  grep -q "mini-game: tutorial shown" "$log" || return 0
  wait_for "mini-game: dialog open: ${GAME}help" || return 1
  # Its OK, clicked again while the dialog (still zooming in) does not take it; not soon:
  # a click made again after a busy machine closed the dialog late would land on the game.
  wait_for "^screen: ${GAME}help" || return 1
  sleep 0.5
  shot help || return 1
  local until=$((SECONDS + ${FH_LIMIT:-300})) screens
  while [ "$(grep "^screen: " "$log" | tail -1)" = "screen: ${GAME}help" ]; do
    [ $SECONDS -lt $until ] || { echo "the help dialog never closed"; return 1; }
    screens=$(count "^screen: ")
    sleep 0.5
    click 400 482 0.1
    local t=$((SECONDS + 20))
    while [ $SECONDS -lt $t ] && [ "$(count "^screen: ")" -eq "$screens" ]; do sleep 0.1; done
  done
  sleep 1
}
# The game paused by Escape, kept as the frame "paused", and resumed by its Resume button
# (an Escape that closes the pause dialog also reaches the game, which on a slow machine,
# its pause zoom already over, pauses again).
pause_game() {
  local paused resumed
  paused=$(count "^screen: pausemenu")
  resumed=$(count "^screen: [A-Za-z]*Window$")
  xdotool key --window "$wid" Escape
  wait_for "^screen: pausemenu" $((paused + 1)) || return 1
  sleep 0.5
  shot paused || return 1
  click 400 183                          # resume
  wait_for "^screen: [A-Za-z]*Window$" $((resumed + 1)) || return 1
  sleep 0.6                              # the pause zoom shrinks away
}
# The mini-game screen, through the developer grid (a single cell: the whole playfield).
open_game() {
  wait_for "capture: frame" || return 1
  wid=$(xdotool search --sync --onlyvisible --pid $pid 2>/dev/null | head -1)
  [ -n "$wid" ] || wid=$(xdotool search --name "Fernhollow" | head -1)
  [ -n "$wid" ] || { echo "no game window"; return 1; }
  # The focus: a game in the background sleeps between frames.
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
  sleep 1
  xdotool mousemove --window "$wid" 400 300
  xdotool key --window "$wid" 4
  wait_for "DebugWindow\|debug/debug.lua\|capture: frame" || return 1
  sleep 1
  click 400 300 0.5
}
skip_game() {
  case $GAME in                          # skip, in each screen's column of buttons
    concentration) click 716 206 0.3 ;;
    mastermind) click 730 146 0.3 ;;
    simon) click 726 176 0.3 ;;
  esac
  wait_for "mini-game: dialog open: skipdialog" || return 1
  sleep 0.4
  shot skip || return 1
  click 298 405                          # yes
}
# The screen left for the next. A board or code solved slowly (a busy machine: the clock ran
# on) earns fewer hints than the best, and the game offers a retry before it goes on: that
# offer is declined ("no", beside "retry"), as a player content with the result would.
leaves() {
  local offers until=$((SECONDS + ${FH_LIMIT:-300}))
  offers=$(count "retry offered")
  while [ "$(count "mini-game: leaving for the next screen")" -lt 1 ]; do
    kill -0 $pid 2>/dev/null || { echo "the program ended while waiting for: mini-game: leaving for the next screen"; return 1; }
    [ $SECONDS -lt $until ] || { echo "timed out waiting for: mini-game: leaving for the next screen"; return 1; }
    if [ "$(count "retry offered")" -gt "$offers" ]; then
      offers=$(count "retry offered")
      sleep 0.5
      click 482 404                      # no: go on with the hints earned
    fi
    sleep 0.1
  done
}

concentration_play() {
  wait_for "Concentration: dealt in order, cards of" "$1" || return 1
  local size w h
  size=$(grep -o "cards of [0-9]*x[0-9]*" "$log" | tail -1)
  w=${size#cards of }; h=${w#*x}; w=${w%x*}
  sleep 0.8
  tutorial || return 1
  pause_game || return 1
  sleep 0.6                              # the help's zoom closes: the board as dealt
  shot board || return 1
  local cleared=$(( ($1 - 1) * 11 ))
  local p ok until
  for p in $(seq 0 10); do
    local a=$((2 * p)) b=$((2 * p + 1))
    # A click while the last pair is still being taken away is ignored: the pair is clicked
    # again until it counts (an open card clicked again is ignored too), for minutes.
    ok= until=$((SECONDS + ${FH_LIMIT:-300}))
    while [ $SECONDS -lt $until ]; do
      click $((230 + (a % 5) * w)) $((110 + (a / 5) * h)) 0.1
      click $((230 + (b % 5) * w)) $((110 + (b / 5) * h)) 0.1
      wait_for "Concentration: [0-9]* pairs cleared" $((cleared + p + 1)) 10 > /dev/null && { ok=1; break; }
    done
    [ -n "$ok" ] || { echo "the pair $p was never cleared"; return 1; }
    [ $p -eq 4 ] && [ "$1" -eq 1 ] && { shot pairs || return 1; }
  done
  wait_for "Concentration: board cleared" "$1" || return 1
  wait_for "Concentration: the rebus answer is asked for" "$1" || return 1
  sleep 0.5
  shot rebus || return 1
  # The answer's slate-coloured box stands low, over the question mark: the pictures of the
  # puzzle above it stay in sight.
  expect "rebus answer's box" "$(pixels rebus count 200 330 600 580 37 48 57 14)" 20000 || return 1
  local hidden; hidden=$(pixels rebus count 200 80 600 290 37 48 57 14)
  [ "$hidden" -lt 2000 ] || { echo "frame check failed: the rebus answer's box hides the puzzle ($hidden pixels)"; return 1; }
  click 404 492                          # the rebus answer's OK
  wait_for "Concentration: result panel shown" "$1" || return 1
  sleep 0.5
  shot panel || return 1
  expect_panel || return 1
  expect_effects_under_panel 160 85 635 365 || return 1
  click 400 396                          # ok under the panel
}

mastermind_play() {
  wait_for "Mastermind: code [0-4] " || return 1
  local code
  code=$(grep -o "Mastermind: code [0-4 ]*" "$log" | tail -1)
  code=${code#Mastermind: code }
  sleep 0.8
  tutorial || return 1
  pause_game || return 1
  if [ "$OUTCOME" = win ]; then
    local c=0
    for colour in $code; do
      if [ $c -eq 0 ]; then                  # the first peg dragged into its hole
        xdotool mousemove --window "$wid" 655 $((215 + 50 * colour)); sleep 0.1
        xdotool mousedown 1; sleep 0.1
        for x in 600 500 400 300 250; do xdotool mousemove --window "$wid" $x 496; sleep 0.1; done
        sleep 0.5
        shot drag || return 1
        xdotool mouseup 1; sleep 0.15
      else
        click 655 $((215 + 50 * colour)) 0.1   # the palette peg
        click $((250 + 79 * c)) 496 0.1        # its cell in the first row
      fi
      c=$((c + 1))
    done
    sleep 0.3
    shot row || return 1
    click 658 486                          # go
    wait_for "Mastermind: code solved in 1 attempts" || return 1
    wait_for "Mastermind: [0-9]* hints awarded" || return 1
    wait_for "Mastermind: result panel shown" || return 1
    sleep 0.5
    shot panel || return 1
    expect_panel || return 1
    expect_effects_under_panel 165 120 630 405 || return 1
    # The code stays in sight above the panel: none of the panel's slate over its strip.
    local covered
    covered=$(pixels panel count 230 58 580 90 35 46 54 14)
    [ "$covered" -lt 300 ] || { echo "frame check failed: the result panel hides the code ($covered)"; return 1; }
    click 400 432                          # ok
  else
    shot board || return 1
    click 730 564                          # reveal
    wait_for "Mastermind: lost, the code is revealed" || return 1
    wait_for "Mastermind: retry offered" || return 1
    sleep 0.5
    shot revealed || return 1
    expect "the code shown above the board" "$(changed revealed board 230 55 580 92)" 300 || return 1
    expect_retry_text revealed || return 1
    click 482 404                          # retry_no
  fi
}

# Simon's buttons, where the log says they are: xs[i], ys[i].
simon_buttons() {
  local i line
  xs=(); ys=()
  while read -r line; do
    i=$(sed 's/.*button \([0-9]*\) at.*/\1/' <<< "$line")
    xs[$i]=$(sed 's/.*at (\([-0-9]*\), .*/\1/' <<< "$line")
    ys[$i]=$(sed 's/.*, \([-0-9]*\))/\1/' <<< "$line")
  done < <(grep "Simon: button [0-9]* at" "$log")
}

# Repeats the sequence up to the milestone, from the turn of one note (already asked for).
# Developer mode plays button k for the k-th note, in a loop over the buttons.
simon_repeat() {
  local milestone n k j
  milestone=$(grep -o "Simon: [0-9]* buttons, milestone [0-9]*" "$log" | tail -1 | sed 's/.*milestone //')
  n=${#xs[@]}
  declare -A seen
  for k in $(seq 2 "$milestone"); do seen[$k]=$(count "Simon: your turn, $k notes"); done
  for k in $(seq 1 "$milestone"); do
    [ "$k" -gt 1 ] && { wait_for "Simon: your turn, $k notes" $((seen[$k] + 1)) || return 1; }
    for j in $(seq 0 $((k - 1))); do click "${xs[$((j % n))]}" "${ys[$((j % n))]}" 0.4; done
  done
  wait_for "Simon: milestone reached"
}

simon_play() {
  wait_for "Simon: [0-9]* buttons, milestone" || return 1
  local -a xs ys
  simon_buttons
  local n=${#xs[@]}
  [ "$n" -gt 1 ] || { echo "Simon has $n buttons"; return 1; }
  sleep 0.5
  tutorial || return 1
  pause_game || return 1
  wait_for "Simon: your turn, 1 notes" || return 1
  shot turn || return 1
  if [ "$OUTCOME" = win ]; then
    simon_repeat || return 1
    wait_for "Simon: result panel shown" || return 1
    sleep 0.5
    shot panel || return 1
    expect_panel || return 1
    click 400 396                          # statistics_ok
  else
    click "${xs[1]}" "${ys[1]}" 0.4       # not the first bell
    wait_for "Simon: a wrong note" || return 1
    wait_for "mini-game: dialog open: simonfailure" || return 1
    sleep 0.5
    shot failure || return 1
    expect "the failure dialog" "$(changed failure turn 190 180 610 420)" 5000 || return 1
    click 400 382                          # continue
    wait_for "Simon: your turn, 1 notes" 2 || return 1
    skip_game || return 1
  fi
}

drive() {
  open_game || return 1
  case "$GAME-$OUTCOME" in
    concentration-win) concentration_play 1 || return 1 ;;
    concentration-lose)
      concentration_play 1 || return 1
      wait_for "Concentration: retry offered" || return 1
      sleep 0.5
      shot retry || return 1
      expect_retry_text retry || return 1
      click 326 404                        # retry: a new deal
      wait_for "Concentration: dealt in order, cards of" 2 || return 1
      sleep 0.8
      skip_game || return 1 ;;
    mastermind-*) mastermind_play || return 1 ;;
    simon-*) simon_play || return 1 ;;
  esac
  leaves || return 1
  sleep 0.6
  shot left || return 1
  return 0
}
