#!/usr/bin/env bash
# Remakes the content into a temporary folder and compares it with the asset tree:
#
#   bash tools/content/check_remake.sh [ASSETS]      ASSETS defaults to the repository's assets/
#
# - data files (*.xml, *.txt under the folders the content tools write) must be byte-identical;
# - pictures (*.png, *.jpg) must have the same size and mode, and may differ only as much as a
#   point release of a Debian library moves them: at most 0.5 % of the pixels by more than 24
#   levels in any channel, and a mean difference below 1.0 level;
# - sounds (*.ogg) must last as long within 1 % (or 20 ms), with sizes within 15 %;
# - both trees hold the same set of generated files;
# - the sound effects neither clip nor click (check_sounds.sh, whose self-test runs first and
#   shows it catches a clipped and a clicking effect).
# Exits 0 when everything matches, 1 with a list of the differences otherwise. Without the
# content tools' packages (scripts/install-deps.sh installs them) it says which are missing
# and exits 77, which CTest counts as skipped; with KX_CONTENT_REQUIRED=1 (CI) that is a
# failure instead.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
assets=$(cd "${1:-$root/assets}" && pwd)

missing=()
for tool in fluidsynth sox soxi oggenc bc; do
  command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
for file in /usr/share/sounds/sf2/FluidR3_GM.sf2 /usr/share/openclipart/svg \
            /usr/share/fonts/opentype/linux-libertine/LinLibertine_R.otf; do
  [ -e "$file" ] || missing+=("$file")
done
if ! /usr/bin/python3 -c "import gi; gi.require_version('Rsvg', '2.0'); from gi.repository import Rsvg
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

bash "$here/check_sounds.sh" --self-test || exit 1
sounds=0
bash "$here/check_sounds.sh" "$assets" || sounds=1

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
start=$SECONDS
KX_CONTENT_NO_INSTALL=1 bash "$here/make-content.sh" "$tmp/assets" > "$tmp/log" 2>&1 || { cat "$tmp/log"; exit 1; }
echo "remade in $((SECONDS - start)) s"

/usr/bin/python3 - "$assets" "$tmp/assets" <<'EOF'
import os, subprocess, sys
import numpy as np
from PIL import Image

have, made = sys.argv[1], sys.argv[2]
GEN = ('.png', '.jpg', '.ogg')


def listing(top):
    out = set()
    for d, _, files in os.walk(top):
        for f in files:
            if f.startswith('.'):
                continue
            out.add(os.path.relpath(os.path.join(d, f), top))
    return out


made_files = listing(made)
have_files = {f for f in listing(have) if f.endswith(GEN) or f in made_files}
problems = []
for f in sorted(made_files - have_files):
    problems.append(f'missing from the asset tree: {f}')
for f in sorted(have_files - made_files):
    if f.endswith(GEN):
        problems.append(f'not made by the tools any more: {f}')
for f in sorted(made_files & have_files):
    a, b = os.path.join(have, f), os.path.join(made, f)
    if f.endswith(('.png', '.jpg')):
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
    else:
        if open(a, 'rb').read() != open(b, 'rb').read():
            problems.append(f'{f}: differs from what the tools make')
for p in problems:
    print(p)
print(f'{len(made_files)} files compared, {len(problems)} differences')
sys.exit(1 if problems else 0)
EOF
[ $sounds = 0 ]
