#!/usr/bin/env bash
# fh_state reads the common folder as the game does: a pipe (or a link, or a folder) at the
# high-score table's name is not waited on nor read, and the tool still prints the players
# and the (empty) table, and returns.
# Usage: check_state_pipe.sh FH_STATE
set -uo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/user" "$work/common"
status=0
for kind in pipe link folder; do
  rm -rf "$work/common/"*
  case $kind in
    pipe) mkfifo "$work/common/highscores.txt" ;;
    link) echo "a file of the player's" > "$work/secret"; ln -s "$work/secret" "$work/common/highscores.txt" ;;
    folder) mkdir "$work/common/highscores.txt" ;;
  esac
  # Five minutes: a tool that reads a pipe waits for good, never that long on a busy machine.
  out=$(KESTRELIX_USER_DIR="$work/user" KESTRELIX_COMMON_DIR="$work/common" timeout 300 "$1" 2>/dev/null)
  rc=$?
  if [ $rc -ne 0 ]; then
    echo "FAILED: with a $kind at the table's name the tool left with $rc"; status=1; continue
  fi
  grep -q "^highscores unread " <<< "$out" && grep -q "^highscores bytes=0 refused=0$" <<< "$out" &&
    grep -q "^players 0$" <<< "$out" ||
    { echo "FAILED: with a $kind at the table's name the tool printed:"; echo "$out"; status=1; }
done
[ $status -eq 0 ] && echo "fh_state with a pipe, a link or a folder at the table's name: passed"
exit $status
