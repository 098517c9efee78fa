#!/usr/bin/env bash
# Remakes the content into a temporary folder and compares it with the asset tree, whole or one
# part at a time (CTest runs the parts side by side, each with its own time limit):
#
#   bash tools/content/check_remake.sh [--part PART] [ASSETS]   ASSETS defaults to the repository's assets/
#   bash tools/content/check_remake.sh --parts                  prints the parts, one a line
#
# The parts:
#   data        the data files data.py writes (settings, strings, game flow, stories' XML, ...)
#   room-NAME   one room, both its visits: its pictures, Level.xml and object-name lists
#   pictures    the interface, story and splash pictures; they are painted over the rooms, so
#               they are made from the committed rooms (whose remake the room parts compare)
#   music       the pieces composed and rendered as make-content.sh renders them
#   sounds      the sound effects, then check_sounds.sh over the tree's effects
#   inventory   the tree's generated files (pictures and sounds) are exactly those the parts
#               made: none left over that no tool makes any more
# Without --part every part runs in turn, then the inventory. A part notes the files it made in
# KX_CONTENT_LISTS/PART.made (a temporary folder when all run in one call), which is what the
# inventory reads; run alone, the inventory needs the other parts' notes of the same tree.
#
# What is compared:
# - data files (*.xml, *.txt under the folders the content tools write) must be byte-identical;
# - pictures (*.png, *.jpg) must have the same size and mode, and may differ only as much as a
#   point release of a Debian library moves them: at most 0.5 % of the pixels by more than 24
#   levels in any channel, and a mean difference below 1.0 level;
# - sounds (*.ogg) must last as long within 1 % (or 20 ms), with sizes within 15 %;
# - a part's files must all be in the tree, and the tree's generated files all made by a part;
# - the sound effects neither clip nor click (check_sounds.sh, whose self-test runs first and
#   shows it catches a clipped and a clicking effect).
# Exits 0 when everything matches, 1 with a list of the differences otherwise. Without the
# content tools' packages (scripts/install-deps.sh installs them) it says which are missing
# and exits 77, which CTest counts as skipped; with KX_CONTENT_REQUIRED=1 (CI) that is a
# failure instead.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
PY=/usr/bin/python3
export PYTHONDONTWRITEBYTECODE=1 PYTHONHASHSEED=0

parts() {
  echo data
  "$PY" -c "import sys; sys.path.insert(0, sys.argv[1]); import names; print('\n'.join('room-' + n for n in names.SCENES))" "$here"
  printf '%s\n' pictures music sounds
}

part=
case "${1:-}" in
  --parts) parts; exit 0 ;;
  --part) part=${2:?--part needs a part: $(parts | tr '\n' ' ')}; shift 2 ;;
esac
assets=$(cd "${1:-$root/assets}" && pwd)
all=$(parts)
if [ -n "$part" ] && [ "$part" != inventory ] && ! grep -qx -- "$part" <<< "$all"; then
  echo "no part $part; the parts: $(tr '\n' ' ' <<< "$all")inventory"
  exit 2
fi

missing=()
for tool in fluidsynth sox soxi oggenc bc; do
  command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
for file in /usr/share/sounds/sf2/FluidR3_GM.sf2 /usr/share/openclipart/svg \
            /usr/share/fonts/opentype/linux-libertine/LinLibertine_R.otf; do
  [ -e "$file" ] || missing+=("$file")
done
if ! "$PY" -c "import gi; gi.require_version('Rsvg', '2.0'); from gi.repository import Rsvg
import cairo, PIL, numpy, mido" >/dev/null 2>&1; then
  missing+=("python3 modules (gi with Rsvg 2.0, cairo, PIL, numpy, mido)")
fi
if [ ${#missing[@]} -ne 0 ]; then
  what=skipped
  [ "${KX_CONTENT_REQUIRED:-0}" = 1 ] && what=failed
  echo "content remake check $what: the content tools need ${missing[*]};" \
       "install them with: bash scripts/install-deps.sh"
  [ $what = failed ] && exit 1
  exit 77
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
lists=${KX_CONTENT_LISTS:-$tmp/lists}
mkdir -p "$lists"

# Where make-content.sh puts each piece of music (music_out NAME).
. "$here/music_out.sh"

# make PART OUT: runs the tools that make PART into OUT, as make-content.sh runs them.
make() {
  local out=$2
  case "$1" in
    data) "$PY" "$here/data.py" "$out" ;;
    room-*) "$PY" "$here/scenes.py" "$out" "${1#room-}" ;;
    pictures)
      local ui
      "$PY" "$here/ui.py" "$out" &
      ui=$!
      "$PY" "$here/story.py" "$out"
      "$PY" "$here/splash.py" "$out"
      wait $ui ;;
    music)
      local mid name dest n=0
      mkdir -p "$tmp/mid"
      "$PY" "$here/music.py" "$tmp/mid"
      for mid in "$tmp/mid"/*.mid; do
        name=$(basename "$mid" .mid)
        dest="$out/$(music_out "$name")"
        mkdir -p "$(dirname "$dest")"
        n=$((n + 1))
        echo "$mid /usr/share/sounds/sf2/FluidR3_GM.sf2 $dest $(cat "$tmp/mid/$name.len") $n"
      done | xargs -P 2 -L 1 sh "$here/render_music.sh" ;;
    sounds) sh "$here/sfx.sh" "$out" 2>/dev/null ;;
  esac
}

# The pictures part paints over the rooms: the committed rooms' pictures go in first, as inputs
# (not counted as made).
inputs() {
  [ "$1" = pictures ] || return 0
  (cd "$assets" && find HiddenObject/Levels -maxdepth 2 \( -name room.png -o -name room.jpg -o -name sky.jpg \) \
     -exec cp --parents {} "$2" \;)
}

# compare PART OUT: compares what PART made in OUT with the tree and notes the files it made.
compare() {
  "$PY" - "$assets" "$2" "$lists/$1.made" "$tmp/$1.inputs" <<'EOF'
import os, subprocess, sys
import numpy as np
from PIL import Image

have, made, note, inputs = sys.argv[1:5]
GEN = ('.png', '.jpg', '.ogg')


def listing(top):
    out = set()
    for d, _, files in os.walk(top):
        for f in files:
            if f.startswith('.'):
                continue
            out.add(os.path.relpath(os.path.join(d, f), top))
    return out


made_files = listing(made) - set(open(inputs).read().split('\n'))
problems = []
for f in sorted(made_files):
    a, b = os.path.join(have, f), os.path.join(made, f)
    if not os.path.exists(a):
        problems.append(f'missing from the asset tree: {f}')
    elif f.endswith(('.png', '.jpg')):
        ia, ib = Image.open(a), Image.open(b)
        if ia.size != ib.size or ia.mode != ib.mode:
            problems.append(f'{f}: {ia.size} {ia.mode} against {ib.size} {ib.mode}')
            continue
        da = np.abs(np.asarray(ia.convert('RGBA'), np.int16) - np.asarray(ib.convert('RGBA'), np.int16))
        far = (da.max(axis=2) > 24).mean()
        if far > 0.005 or da.mean() >= 1.0:
            problems.append(f'{f}: {100 * far:.2f} % of the pixels differ, mean {da.mean():.2f}')
    elif f.endswith('.ogg'):
        la = float(subprocess.run(['soxi', '-D', a], capture_output=True, text=True).stdout or 0)
        lb = float(subprocess.run(['soxi', '-D', b], capture_output=True, text=True).stdout or 0)
        sa, sb = os.path.getsize(a), os.path.getsize(b)
        if abs(la - lb) > max(0.02, 0.01 * lb) or abs(sa - sb) > 0.15 * sb:
            problems.append(f'{f}: {la:.3f} s, {sa} bytes against {lb:.3f} s, {sb} bytes')
    elif open(a, 'rb').read() != open(b, 'rb').read():
        problems.append(f'{f}: differs from what the tools make')
with open(note, 'w') as fh:
    fh.write(''.join(f + '\n' for f in sorted(made_files)))
for p in problems:
    print(p)
print(f'{len(made_files)} files compared, {len(problems)} differences')
sys.exit(1 if problems else 0)
EOF
}

# inventory: every generated file of the tree was made by a part.
inventory() {
  local p notes=()
  for p in $all; do
    [ -f "$lists/$p.made" ] || { echo "inventory: no note of the files the part $p made (run it first)"; return 1; }
    notes+=("$lists/$p.made")
  done
  "$PY" - "$assets" "${notes[@]}" <<'EOF'
import os, sys
have, notes = sys.argv[1], sys.argv[2:]
made = set()
for n in notes:
    made |= set(open(n).read().split())
gen = set()
for d, _, files in os.walk(have):
    for f in files:
        if f.endswith(('.png', '.jpg', '.ogg')) and not f.startswith('.'):
            gen.add(os.path.relpath(os.path.join(d, f), have))
left = sorted(gen - made)
for f in left:
    print(f'not made by the tools any more: {f}')
print(f'{len(gen)} generated files in the tree, {len(made)} files made by {len(notes)} parts, {len(left)} left over')
sys.exit(1 if left else 0)
EOF
}

# run PART: makes and compares one part; returns 1 when anything differs.
run() {
  local out=$tmp/$1 start=$SECONDS made status=0
  rm -f "$lists/$1.made"
  [ "$1" = inventory ] && { inventory; return; }
  if [ "$1" = sounds ]; then
    bash "$here/check_sounds.sh" --self-test || return 1
  fi
  mkdir -p "$out"
  inputs "$1" "$out"
  (cd "$out" && find . -type f -printf '%P\n') > "$tmp/$1.inputs"
  make "$1" "$out" > "$tmp/$1.log" 2>&1 || { cat "$tmp/$1.log"; echo "part $1: its tools failed"; return 1; }
  made=$((SECONDS - start))
  compare "$1" "$out" || status=1
  if [ "$1" = sounds ]; then
    bash "$here/check_sounds.sh" "$assets" || status=1
  fi
  echo "part $1: made in $made s, checked in $((SECONDS - start)) s"
  rm -rf "$out"
  return $status
}

if [ -n "$part" ]; then
  run "$part"
  exit
fi
status=0
for p in $all inventory; do
  run "$p" || status=1
done
exit $status
