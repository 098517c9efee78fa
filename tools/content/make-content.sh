#!/usr/bin/env bash
# Makes every asset the game ships that is not a script: the data files (XML, the credits text),
# the pictures, the music and the sound effects.
#
#   bash tools/content/make-content.sh [OUT]      OUT defaults to the repository's assets/
#
# Installs what it needs first (scripts/install-deps.sh). Deterministic: a second run
# on the same machine writes byte-identical files. Runs in about a minute on two cores.
# Everything it writes is committed (the data files, pictures and sounds), so a build needs none
# of its tools; tools/content/check_remake.sh compares a fresh remake with the committed tree.
# The game's fonts are made by tools/make-fonts.sh (committed, checked by CTest).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:-$root/assets}
mkdir -p "$out"
out=$(cd "$out" && pwd)
PY=/usr/bin/python3

if [ "${KX_CONTENT_NO_INSTALL:-0}" != 1 ]; then
  bash "$root/scripts/install-deps.sh"
fi
export PYTHONDONTWRITEBYTECODE=1 PYTHONHASHSEED=0

# Objects of a room are numbered; clear the old ones so a changed room leaves no strays.
rm -f "$out"/HiddenObject/Levels/*/obj*.png "$out"/HiddenObject/Revisits/*/obj*.png

$PY "$here/data.py" "$out"
# the six rooms, each with its revisit, on two processes, then the pictures made from them
$PY "$here/scenes.py" "$out" Study Greenhouse Workshop > "$out/.scenes1.log" &
p1=$!
# a room that fails stops the other process too, so no make is left running behind the failure
$PY "$here/scenes.py" "$out" Kitchen Attic Harbour > "$out/.scenes2.log" || { kill "$p1" 2>/dev/null; exit 1; }
wait $p1
cat "$out/.scenes1.log" "$out/.scenes2.log"; rm -f "$out/.scenes1.log" "$out/.scenes2.log"
$PY "$here/ui.py" "$out" &
p2=$!
$PY "$here/story.py" "$out"
$PY "$here/splash.py" "$out"
wait $p2

# music: compose, render two at a time
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
$PY "$here/music.py" "$tmp"
sf=/usr/share/sounds/sf2/FluidR3_GM.sf2
. "$here/music_out.sh"
n=0
for mid in "$tmp"/*.mid; do
  name=$(basename "$mid" .mid)
  dest="$out/$(music_out "$name")"
  mkdir -p "$(dirname "$dest")"
  n=$((n + 1))
  echo "$mid $sf $dest $(cat "$tmp/$name.len") $n"
done | xargs -P 2 -L 1 sh "$here/render_music.sh"
sh "$here/sfx.sh" "$out" 2>/dev/null

echo "content: $(find "$out" -name '*.png' -o -name '*.jpg' -o -name '*.ogg' | wc -l) pictures and sounds," \
     "$(du -ch $(find "$out" -name '*.png' -o -name '*.jpg' -o -name '*.ogg') | tail -1 | cut -f1)"
