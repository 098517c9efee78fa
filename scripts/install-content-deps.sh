#!/usr/bin/env bash
# Installs the Debian 12 packages that tools/content/make-content.sh needs to remake the game's
# pictures, music and sounds. The game, its tests and its build do not need them (the fonts'
# check needs only fonts-linuxlibertine, which scripts/install-deps.sh installs).
set -euo pipefail

PACKAGES=(
  openclipart-svg                         # public-domain object drawings
  gir1.2-rsvg-2.0 python3-gi python3-gi-cairo  # SVG rasteriser, called in-process
  python3-cairo python3-pil python3-numpy # painting, compositing, noise
  fonts-linuxlibertine                    # the lettering painted into pictures
  python3-mido                            # writing MIDI
  fluidsynth timgm6mb-soundfont           # MIDI to sound with a small General MIDI sound font
  sox libsox-fmt-all bc vorbis-tools      # effects, loops, Ogg Vorbis
)

missing=()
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
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
