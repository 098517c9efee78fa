#!/usr/bin/env bash
# A player's name damaged on the disk, played by the real program under a virtual X server:
# Bob (player 0, with a saved game) and Ada (current). One bit flipped in the cipher text of
# Bob's name: the game starts at the main menu with Ada still current, says once on screen
# that a name could not be read and what Bob is called now (name_damaged.png), and the player
# choice shows that name (name_chooser.png). There he is chosen and takes his name back
# (name_rename.png: the name entry holds the stand-in; "Bob" is still held by his row of high
# scores, which a stand-in may take). At quit nobody is deleted, Ada is still current, and Bob
# keeps his saved game under his own name.
# Usage: check_names.sh FERNHOLLOW SHOTS-DIR
set -uo pipefail
HERE=$(dirname "$(realpath "$0")")
source "$HERE/../playthrough/fhdriver.sh"
FH_SHOTS=$(mkdir -p "$2" && realpath "$2")
fh_init "$1" || exit 1
rm -f "$FH_A/Splash/splash.lua"
"$FH_STATE_PROGRAM" --seed Bob 300 0 0,1,2,3,4,5,6,7,8,9 1100000000 >/dev/null 2>&1 || { echo "cannot seed Bob"; exit 1; }
"$FH_STATE_PROGRAM" --seed Ada 700 >/dev/null 2>&1 || { echo "cannot seed Ada"; exit 1; }
before=$(fh_state 2>/dev/null)
grep -q "^saved 0 " <<< "$before" || { echo "FAILED: Bob has no saved game to keep"; echo "$before"; exit 1; }

# Bob's name chunk is the value chunk of his slot whose damage leaves him nameless: each of
# his chunks in turn gets one bit flipped in its cipher text until fh_state shows it.
prefs=$FH_WORK/user/prefs.dat
cp "$prefs" "$FH_WORK/prefs.good"
for index in $(seq 0 20); do
  python3 - "$FH_WORK/prefs.good" "$prefs" "$index" <<'PY' || break
import struct, sys
data = bytearray(open(sys.argv[1], 'rb').read())
want, at, slot, seen = int(sys.argv[3]), 0, -1, 0
while at + 8 <= len(data):
    tag, n = bytes(data[at:at + 4]), struct.unpack_from('<I', data, at + 4)[0]
    if tag == b'USER':
        slot = struct.unpack_from('<H', data, at + 8)[0]
    elif tag == b'KVPR' and slot == 1:
        if seen == want:
            data[at + 8 + 3] ^= 0x04
            open(sys.argv[2], 'wb').write(data)
            sys.exit(0)
        seen += 1
    at += 8 + n
sys.exit(1)
PY
  fh_state 2>/dev/null | grep -q "^player 0 name= " && break
  cp "$FH_WORK/prefs.good" "$prefs"
done
damaged=$(fh_state 2>/dev/null)
grep -q "^player 0 name= " <<< "$damaged" || { echo "FAILED: Bob's name chunk was not found"; exit 1; }
found=$(md5sum < "$prefs")

fh_xserver || exit 1
status=0
# Clicks at X Y until SCREEN is on top: once, and again after 20 s without it (a busy machine
# may take a click late, or miss one made before its screen was drawn).
click_to() {
  local x=$1 y=$2 screen=$3 until=$((SECONDS + FH_LIMIT)) next=0
  while [ $SECONDS -lt $until ]; do
    [ "$(top_screen)" = "$screen" ] && return 0
    kill -0 "$FH_PID" 2>/dev/null || break
    if [ $SECONDS -ge $next ]; then
      fh_click "$x" "$y" 0.5
      next=$((SECONDS + 20))
    fi
    sleep 0.5
  done
  fh_fail "the screen $screen did not come after a click at $x $y (on top: $(top_screen))"
}
run() {
  fh_start || return 1
  # The notice comes over the menu at once: the menu may be on top for less than a look.
  fh_wait "^screen: mainmenu" 1 || return 1
  fh_wait "TSettings: the name of player 0 is damaged: it is missing; .*is called \"Player 1\"" 1 || return 1
  fh_wait "PlayerNotice: the player is told: .*\"Player 1\"" 1 || return 1
  wait_screen savefailed || return 1
  sleep 3
  fh_shot name_damaged || return 1
  click_to 400 413 mainmenu || return 1        # the notice's OK
  sleep 1
  click_to 494 563 chooseplayer || return 1    # Change Player
  sleep 1
  fh_shot name_chooser || return 1
  fh_click 181 180 0.5                         # player 0
  click_to 400 419 newplayer || return 1       # Rename
  sleep 1
  fh_shot name_rename || return 1
  for _ in 1 2 3 4 5 6 7 8; do fh_key BackSpace; done
  fh_type "Bob"
  fh_key Return
  wait_screen chooseplayer || return 1
  sleep 1
  fh_shot name_renamed || return 1
  fh_key Escape
  wait_screen mainmenu || return 1
  fh_stop || return 1
  [ "${FH_STATUS:-x}" = 0 ] || { fh_fail "the run left with ${FH_STATUS:-none}"; return 1; }
  local told
  told=$(fh_runlog | grep -c "PlayerNotice: the player is told")
  [ "$told" -eq 1 ] || { fh_fail "the player was told $told times, not once"; return 1; }
  fh_runlog | grep -q "is deleted" && { fh_fail "a player was deleted"; return 1; }
  return 0
}
run || status=1
after=$(fh_state 2>/dev/null)
grep -q "^players 2$" <<< "$after" || { echo "FAILED: not two players"; status=1; }
grep -q "^curuser 1$" <<< "$after" || { echo "FAILED: Ada is no longer current"; status=1; }
grep -q "^player 0 name=Bob " <<< "$after" || { echo "FAILED: Bob did not take his name back from the stand-in"; status=1; }
grep -q "^player 1 name=Ada " <<< "$after" || { echo "FAILED: Ada's name changed"; status=1; }
[ "$(grep "^saved 0 " <<< "$before")" = "$(grep "^saved 0 " <<< "$after")" ] || { echo "FAILED: Bob's saved game changed"; status=1; }
[ "$(md5sum < "$FH_WORK/user/prefs.dat.damaged" 2>/dev/null)" = "$found" ] || { echo "FAILED: the file as found is not kept aside"; status=1; }
grep -qE "AddressSanitizer|runtime error|LeakSanitizer" "$FH_LOG" && { echo "FAILED: a sanitizer report"; status=1; }
cp "$FH_LOG" "$FH_SHOTS/names.log"
if [ $status -ne 0 ]; then
  echo "---- before ----"; echo "$before"; echo "---- after ----"; echo "$after"
  echo "a damaged name: FAILED"
  exit 1
fi
echo "a damaged name: Bob kept as \"Player 1\" with his saved game, told once, named \"Bob\" again in the player choice, nobody deleted"
