#!/usr/bin/env bash
# From the first picture to the main menu the screen is never black for over a second, for a
# returning player (a stored player: the splash movies run first), left to run on its own:
# check_no_black.sh PROGRAM SHOTS. The screen is read back every half second (every window
# as shown: the movie window over the game window too) by watch_black.py; the frames and
# their list are kept in SHOTS. KX_SPLASH_NO_PLAYER=1 hides the movie player's files, so
# that the splash shows each movie's poster instead.
set -uo pipefail
HERE=$(dirname "$(realpath "$0")")
source "$HERE/../playthrough/fhdriver.sh"
FH_SHOTS=$(mkdir -p "$2" && realpath "$2")
rm -f "$FH_SHOTS"/frame-*.png
fh_init "$1" || exit 1
# The movie host is served files of the asset tree only, never through a link leading out of
# it: the movies are copied in.
find "$FH_A" -name "*.swf" -type l -exec sh -c 'cp --remove-destination "$(readlink -f "$1")" "$1"' _ {} \;
if [ "${KX_SPLASH_NO_PLAYER:-0}" = 1 ]; then
  mkdir -p "$FH_WORK/noplayer"
  export KESTRELIX_RUFFLE_DIR=$FH_WORK/noplayer
fi
"$FH_STATE_PROGRAM" --seed Ada 300 > /dev/null 2>&1 || { echo "cannot seed the player"; exit 1; }
fh_xserver || exit 1

run() {
  fh_start || return 1
  eval "$(xdotool getwindowgeometry --shell "$FH_WID")"
  /usr/bin/python3 "$HERE/watch_black.py" "$FH_LOG" "$X" "$Y" "$WIDTH" "$HEIGHT" "$FH_SHOTS" "$FH_LIMIT" ||
    { fh_fail "black on the way to the main menu (frames in $FH_SHOTS)"; return 1; }
  [ "$(top_screen)" = mainmenu ] || { fh_fail "the main menu is not on top"; return 1; }
  grep -q "movies are skipped" "$FH_LOG" && echo "no black: the posters were shown (no movie window)"
  fh_stop || return 1
  [ "$FH_STATUS" = 0 ] || { fh_fail "the program ended with $FH_STATUS"; return 1; }
}
run || { cp "$FH_LOG" "$FH_SHOTS/log.txt"; exit 1; }
cp "$FH_LOG" "$FH_SHOTS/log.txt"
echo "no black: from the first picture to the main menu"
