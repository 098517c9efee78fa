#!/usr/bin/env bash
# The first frames of the real program under a virtual X server, read back at each buffer
# swap by a preloaded shim (bench/firstframe_shim.c): check_first_frame.sh PROGRAM SHOTS.
# For a returning player (the splash first) and a new player, the window must come up with
# its first frame drawn (no empty, black window before it), the first frame shown must
# not be all black, and the movie window's libraries must not be loaded by then (they are
# loaded only when a movie starts). The first frames are kept in SHOTS.
set -euo pipefail
SHOTS=$(mkdir -p "$2" && realpath "$2")
HERE=$(dirname "$(realpath "$0")")
source "$HERE/../scratch_tree.sh"
scratch_tree "$1"
cc -shared -fPIC -O2 -o "$WORK/firstframe.so" "$HERE/../../../bench/firstframe_shim.c" -ldl
# The shim is preloaded ahead of the sanitizer's runtime in a sanitized build.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0
export WORK SHOTS
new_script=$WORK/bypassflash-new.lua
cp "$A/HiddenObject/script/bypassflash.lua" "$new_script"
for kind in returning new; do
  rm -f "$A/HiddenObject/script/bypassflash.lua"
  if [ $kind = returning ]; then
    cp "$A/HiddenObject/script/mainloop.lua" "$A/HiddenObject/script/bypassflash.lua"
  else
    cp "$new_script" "$A/HiddenObject/script/bypassflash.lua"
  fi
  rm -rf "$WORK/user" "$WORK/common"
  out=$WORK/$kind.txt
  KIND=$kind OUT=$out bash "$HERE/../../support/virtual_x.sh" -s "-screen 0 1024x768x24" bash -c '
    KX_FIRSTFRAME_OUT=$OUT KX_LAUNCH_NS=$(date +%s%N) LD_PRELOAD=$WORK/firstframe.so "$0" > /dev/null 2> "$WORK/$KIND.log" & pid=$!
    until=$((SECONDS + ${FH_LIMIT:-300}))
    while [ $SECONDS -lt $until ]; do grep -q first_content_ms "$OUT" 2>/dev/null && break; sleep 0.1; done
    sleep 1
    kill -TERM $pid 2>/dev/null; wait $pid
  ' "$PROGRAM" || { tail -20 "$WORK/$kind.log"; echo "first frame: the program failed ($kind player)"; exit 1; }
  cat "$out"
  /usr/bin/python3 -c "import sys, gi; gi.require_version('GdkPixbuf', '2.0'); from gi.repository import GdkPixbuf
GdkPixbuf.Pixbuf.new_from_file(sys.argv[1]).savev(sys.argv[2], 'png', [], [])" "$out.ppm" "$SHOTS/first-frame-$kind.png" ||
    cp "$out.ppm" "$SHOTS/first-frame-$kind.ppm"
  grep -q "first_content_ms" "$out" || { echo "first frame: no frame with content ($kind player)"; exit 1; }
  grep -q "shown_black 0" "$out" || { echo "first frame: the window came up empty, before its first frame ($kind player)"; exit 1; }
  grep -q "first_frame_black 0" "$out" || { echo "first frame: the first frame shown is black ($kind player)"; exit 1; }
  grep -q "movie_libs_mapped 0" "$out" || { echo "first frame: the web view was loaded before the first frame ($kind player)"; exit 1; }
  echo "first frame: $kind player: the first frame has content, without the web view loaded"
done
