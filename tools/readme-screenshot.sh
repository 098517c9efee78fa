#!/usr/bin/env bash
# The README's screenshot: the game played, as a returning player would, into the first room
# of the game flow (New Game, the opening story paged, "How to Play" closed), the room left
# standing a few seconds, and its frame written to docs/screenshot.png. Uses the playthrough's
# driver (tests/game/playthrough/fhdriver.sh): a virtual X server, SDL's dummy audio, a
# scratch copy of the assets and player folders.
#
#   bash tools/readme-screenshot.sh [path/to/fernhollow] [OUT]
#     (a tree built with tests: fh_state seeds the player; default build/test)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
PROGRAM=${1:-$ROOT/build/test/game/fernhollow}
OUT=${2:-$ROOT/docs/screenshot.png}
source "$ROOT/tests/game/playthrough/fhdriver.sh"
fh_init "$PROGRAM"
fh_xserver
"$FH_STATE_PROGRAM" --seed Ada 10 > /dev/null
fh_start
top() { fh_runlog | grep "^screen: " | tail -1 | sed 's/^screen: //'; }
for _ in $(seq 1 60); do [ "$(top)" = mainmenu ] && break; fh_click 400 300 1; done
fh_click 625 193 1                       # New Game
for _ in $(seq 1 60); do [ "$(top)" = thegame ] && break; fh_key Return; sleep 1; done
# The load screen is left with a click; "How to Play" comes over the room and Return closes it.
still=0
for _ in $(seq 1 60); do
  if [ "$(top)" = thegame ]; then
    still=$((still + 1)); [ $still -ge 4 ] && [ "$(fh_count '^screen: helpdialog')" -gt 0 ] && break
    fh_click 400 585 0.1
  else
    still=0; fh_key Return
  fi
  sleep 1
done
xdotool mousemove --window "$FH_WID" 790 20
sleep 3
fh_shot room
cp "$FH_SHOTS/room.png" "$OUT"
fh_stop > /dev/null || true
echo "screenshot: $OUT"
