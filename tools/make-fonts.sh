#!/usr/bin/env bash
# Makes the engine's and the game's fonts from Debian's DejaVu fonts (fonts-dejavu-core).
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

src=/usr/share/fonts/truetype/dejavu
# output                                          source
fonts=(
  "assets/fonts/default.mvec                        DejaVuSans.ttf"
  "assets/HiddenObject/UI/Font/arial.mvec           DejaVuSans.ttf"
  "assets/HiddenObject/UI/Font/times.mvec           DejaVuSerif.ttf"
  "assets/HiddenObject/UI/Font/font3.mvec           DejaVuSans-Bold.ttf"
  "assets/HiddenObject/UI/Font/OptimusPrincepsSemiBold.mvec DejaVuSerif-Bold.ttf"
)

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
for entry in "${fonts[@]}"; do
  read -r out ttf <<<"$entry"
  "$conv" "$src/$ttf" "$tmp/font.mvec" 2>"$tmp/log" || { cat "$tmp/log"; exit 1; }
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
