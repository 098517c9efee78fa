#!/usr/bin/env bash
# check_command_line.sh PROGRAM VERSION
# --help prints the usage with the switches the README documents, --version the version;
# both end with 0 at once, with no display to open and nothing written to the player folder.
set -uo pipefail
PROGRAM=$1 VERSION=$2
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fails=0
fail() { echo "FAILED: $*"; fails=1; }
run() {  # ARG: runs the program with ARG and no display; its output in $WORK/out
  env -u DISPLAY -u WAYLAND_DISPLAY KESTRELIX_USER_DIR="$WORK/user" KESTRELIX_COMMON_DIR="$WORK/common" \
    timeout 60 "$PROGRAM" "$1" > "$WORK/out" 2> "$WORK/err"
  status=$?
}
for arg in --help -h; do
  run $arg
  [ $status -eq 0 ] || fail "$arg ended with $status: $(cat "$WORK/err")"
  head -1 "$WORK/out" | grep -q "^Usage: fernhollow " || fail "$arg printed no usage: $(head -3 "$WORK/out")"
  for switch in windowed=1 --developer --help --version; do
    grep -q -- "$switch" "$WORK/out" || fail "$arg does not mention $switch"
  done
done
run --version
[ $status -eq 0 ] || fail "--version ended with $status: $(cat "$WORK/err")"
[ "$(cat "$WORK/out")" = "fernhollow $VERSION" ] || fail "--version printed: $(cat "$WORK/out")"
[ -e "$WORK/user" ] && fail "the player folder was made"
[ $fails -eq 0 ] && echo "--help and --version answered without a display"
exit $fails
