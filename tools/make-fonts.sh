#!/usr/bin/env bash
# Makes the engine's font from Debian's DejaVu fonts (fonts-dejavu-core) and the game's four
# fonts from Linux Libertine and Biolinum (fonts-linuxlibertine), the faces of the game's art.
#
#   bash tools/make-fonts.sh [CONVERTER]          writes the fonts under assets/
#   bash tools/make-fonts.sh --check CONVERTER    fails if the committed fonts differ
#
# CONVERTER is the built kx_mvecconv (default: build/tools/kx_mvecconv, built on demand).
# assets/fonts/default.mvec is also the font compiled into the engine.
set -euo pipefail
cd "$(dirname "$0")/.."

check=0
if [ "${1:-}" = "--check" ]; then check=1; shift; fi
conv=${1:-}
if [ -z "$conv" ]; then
  cmake -S . -B build/tools -G Ninja -DKX_BUILD_TESTS=OFF >/dev/null
  cmake --build build/tools --target kx_mvecconv >/dev/null
  conv=build/tools/tools/kx_mvecconv
fi

dejavu=/usr/share/fonts/truetype/dejavu
libertine=/usr/share/fonts/opentype/linux-libertine
# output                                                   source
fonts=(
  "assets/fonts/default.mvec                                 $dejavu/DejaVuSans.ttf"
  "assets/HiddenObject/UI/Font/arial.mvec                    $libertine/LinBiolinum_R.otf"
  "assets/HiddenObject/UI/Font/times.mvec                    $libertine/LinLibertine_R.otf"
  "assets/HiddenObject/UI/Font/font3.mvec                    $libertine/LinBiolinum_RB.otf"
  "assets/HiddenObject/UI/Font/OptimusPrincepsSemiBold.mvec  $libertine/LinLibertine_RZ.otf"
)

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
for entry in "${fonts[@]}"; do
  read -r out ttf <<<"$entry"
  "$conv" "$ttf" "$tmp/font.mvec" 2>"$tmp/log" || { cat "$tmp/log"; exit 1; }
  if [ $check = 1 ]; then
    if ! cmp -s "$tmp/font.mvec" "$out"; then
      echo "$out differs from what kx_mvecconv makes of $ttf (run tools/make-fonts.sh)"
      status=1
    fi
  else
    mkdir -p "$(dirname "$out")"
    cp "$tmp/font.mvec" "$out"
    sed "s|$tmp/font.mvec|$out|" "$tmp/log"
  fi
done
exit $status
