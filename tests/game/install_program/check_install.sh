#!/usr/bin/env bash
# Installs the game from a build tree into a scratch prefix and starts the installed program
# from / under a virtual X server, as a player's machine has it.
#
#   check_install.sh BUILD-DIR SOURCE-DIR
#
# Checks: the program, its data, the desktop entry (desktop-file-validate), the AppStream
# metadata (appstreamcli validate --no-net), the icons and the manual page are where a desktop
# looks for them; the copyright file, the changelog and every licence's full text are in
# share/doc/fernhollow;
# started from / with no resource folder named, the game finds its data beside its prefix and
# draws its first screen. It runs as a player's would, with no sound driver chosen: on a
# machine without sound the console says once that the game plays without sound, and shows
# none of the sound library's own error lines. The validators are required in CI and skipped
# with a note elsewhere.
set -euo pipefail
BUILD=$1 SRC=$2
WORK=$(mktemp -d)
[ -n "${KEEP_WORK:-}" ] && echo "work: $WORK" || trap 'rm -rf "$WORK"' EXIT
P=$WORK/prefix
fails=0
fail() { echo "FAILED: $*"; fails=1; }

cmake --install "$BUILD" --prefix "$P" > "$WORK/install.log" || { cat "$WORK/install.log"; exit 1; }
ID=org.kestrelix.Fernhollow
for f in bin/fernhollow share/fernhollow/assets/gameflow.xml share/applications/$ID.desktop \
         share/metainfo/$ID.metainfo.xml share/icons/hicolor/scalable/apps/fernhollow.svg \
         share/man/man6/fernhollow.6.gz share/doc/fernhollow/LICENSE share/doc/fernhollow/CREDITS \
         share/doc/fernhollow/copyright share/doc/fernhollow/changelog.gz; do
  [ -e "$P/$f" ] || fail "not installed: $f"
done
# Every licence that the copyright file names travels whole: its full text in the copyright
# file and as a file of its own, the same as the source tree's.
DOC=$P/share/doc/fernhollow
head -1 "$DOC/copyright" | grep -q "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$" ||
  fail "the copyright file is not machine-readable"
names=$(sed -n 's/^License: //p' "$DOC/copyright" | sed 's/ and /\n/g; s/ or /\n/g' | sort -u)
[ -n "$names" ] || fail "the copyright file names no licence"
for name in $names; do
  cmp -s "$SRC/licenses/$name.txt" "$DOC/licenses/$name.txt" || fail "the licence $name is not installed whole"
  # A paragraph of its own: after an empty line, followed by the text.
  awk -v want="License: $name" 'prev == "" && $0 == want { getline; found = /^ / } { prev = $0 } END { exit !found }' \
    "$DOC/copyright" || fail "the copyright file has no text of the licence $name"
done
for name in Zlib CC-BY-4.0 OFL-1.1 Bitstream-Vera Expat Apache-2.0; do
  echo "$names" | grep -qx "$name" || fail "the copyright file does not name the licence $name"
done
zcat "$P/share/man/man6/fernhollow.6.gz" | grep -q "^\.TH FERNHOLLOW 6" || fail "the manual page is not fernhollow(6)"
zcat "$DOC/changelog.gz" | head -1 | grep -q "^fernhollow (" || fail "the changelog is not a Debian changelog"
for n in 48 64 128 256; do
  f=$P/share/icons/hicolor/${n}x$n/apps/fernhollow.png
  [ -s "$f" ] || { fail "no ${n} px icon"; continue; }
  size=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' "$f")
  [ "$size" = "${n}x$n" ] || fail "the ${n} px icon is $size"
done
[ -L "$P/share/fernhollow/assets" ] && fail "the data is a link into the build tree"
[ -e "$BUILD/ruffle/ruffle.js" ] && { [ -e "$P/share/fernhollow/ruffle/ruffle.js" ] || fail "the movie player's files were not installed"; }
[ -e "$BUILD/kxmoviehost" ] && { [ -x "$P/lib/kestrelix/kxmoviehost" ] || fail "the movie window's program was not installed"; }

validate() {  # TOOL ARGS...: runs a validator; a missing one fails in CI and is skipped elsewhere
  if ! command -v "$1" > /dev/null; then
    if [ -n "${CI:-}" ]; then fail "$1 is missing"; else echo "skipped: $1 is missing"; fi
    return
  fi
  "$@" || fail "$*"
}
validate desktop-file-validate "$P/share/applications/$ID.desktop"
validate appstreamcli validate --no-net "$P/share/metainfo/$ID.metainfo.xml"
grep -q "^Exec=fernhollow$" "$P/share/applications/$ID.desktop" || fail "the desktop entry does not start fernhollow"
grep -q "^StartupWMClass=$ID$" "$P/share/applications/$ID.desktop" || fail "the desktop entry names another window class"

# Started from /, by the name the desktop entry uses, with nothing pointing at the data.
unset KESTRELIX_RESOURCE_DIR
export KESTRELIX_USER_DIR=$WORK/user KESTRELIX_COMMON_DIR=$WORK/common KESTRELIX_DESKTOP_DIR=$WORK/desktop
# The movie host may take minutes to start on a machine running many checks at once: the
# game's own half minute would skip the movies there.
export KESTRELIX_MOVIE_HOST_WAIT=${KESTRELIX_MOVIE_HOST_WAIT:-300}
export FERNHOLLOW_CAPTURE_DIR=$WORK/frames
unset SDL_AUDIODRIVER
mkdir -p "$FERNHOLLOW_CAPTURE_DIR"
export PATH=$P/bin:$PATH WORK
bash "$SRC/tests/support/virtual_x.sh" -s "-screen 0 1024x768x24" bash -c '
  cd /
  log=$WORK/log.txt
  fernhollow windowed=1 > "$log" 2>&1 & pid=$!
  limit=${FH_LIMIT:-300}  # seconds of the wall clock a wait may take: minutes, never tries
  until=$((SECONDS + limit))
  while [ $SECONDS -lt $until ]; do
    [ "$(grep -c "capture: frame" "$log")" -ge 2 ] && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
  done
  sleep 1
  cp "$FERNHOLLOW_CAPTURE_DIR/latest.png" "$WORK/first.png" 2>/dev/null
  kill -TERM $pid 2>/dev/null
  until=$((SECONDS + limit))
  while [ $SECONDS -lt $until ]; do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  kill -KILL $pid 2>/dev/null
  wait $pid; echo "exit $?" >> "$log"
' || true
grep -q "screen: " "$WORK/log.txt" || fail "the installed game showed no screen"
grep -q "^exit 0$" "$WORK/log.txt" || fail "the installed game did not end with 0 on SIGTERM"
grep -q "^ALSA lib" "$WORK/log.txt" && fail "the sound library's errors reached the console"
[ "$(grep -c "plays without sound" "$WORK/log.txt")" -le 1 ] || fail "the game said more than once that it plays without sound"
if [ -s "$WORK/first.png" ]; then
  python3 "$SRC/tests/game/program/frame_check.py" "$WORK/first.png" varied 8 || fails=1
else
  fail "no frame from the installed game"
fi
if [ $fails -ne 0 ]; then echo "--- the game's log:"; cat "$WORK/log.txt"; exit 1; fi
echo "installed game checked: $(du -sh "$P" | cut -f1) under the prefix"
