#!/usr/bin/env bash
# Installs the Debian 12 packages the engine, the game, the tools and the tests need, and
# those of the content tools (tools/content/make-content.sh, checked by the test run's
# kx_content_remake). Skips apt entirely when everything is already present; safe to run
# repeatedly.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libx11-dev libgl-dev libegl-dev libgles-dev libglu1-mesa-dev libgl1-mesa-dri libegl-mesa0
  liblua5.1-0-dev lua5.1
  libpng-dev libjpeg62-turbo-dev zlib1g-dev
  libogg-dev libvorbis-dev vorbis-tools
  xvfb xauth x11-utils x11-xkb-utils xdotool openbox
  x11-apps                                     # xwd: the full-screen checks read the whole screen
  # the install check validates the desktop entry and the AppStream metadata
  desktop-file-utils appstream
  # the asset and content tools (tools/)
  python3
  libfreetype-dev fonts-dejavu-core
  libwebkit2gtk-4.1-dev
  python3-gi gir1.2-gtk-3.0
  # the game's fonts are made from these (tools/make-fonts.sh, checked by kx_fonts_up_to_date)
  fonts-linuxlibertine
  # the content tools (tools/content/): pictures, music, sounds
  openclipart-svg                              # public-domain object drawings
  gir1.2-rsvg-2.0 python3-gi-cairo             # SVG rasteriser, called in-process
  python3-cairo python3-pil python3-numpy      # painting, compositing, noise
  python3-mido                                 # writing MIDI
  fluidsynth fluid-soundfont-gm                # MIDI to sound with the Fluid R3 General MIDI sound font
  sox libsox-fmt-all bc                        # effects, loops (vorbis-tools above: Ogg Vorbis)
)

missing=()
# npm fetches the movie player's files. A machine whose Node.js did not come from Debian has
# its own npm, and Debian's npm package would conflict with it: ask apt only when none exists.
if ! command -v npm >/dev/null 2>&1; then
  missing+=(npm)
fi
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# On a fresh machine another package manager (the daily updates) often holds apt's lock:
# wait for it, up to ten minutes, instead of failing at once.
APT_WAIT=(-o DPkg::Lock::Timeout=600)
$SUDO apt-get "${APT_WAIT[@]}" update -qq
$SUDO apt-get "${APT_WAIT[@]}" install -y -qq --no-install-recommends "${missing[@]}"
