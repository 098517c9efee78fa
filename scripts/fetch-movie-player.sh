#!/usr/bin/env bash
# Fetches the movie player (a Flash emulator in WebAssembly, npm @ruffle-rs/ruffle, pinned)
# into a cache folder outside the repository; the build copies its run-time files beside
# the program. Safe to run repeatedly; does nothing when the files are there.
#
#   bash scripts/fetch-movie-player.sh [DEST]     DEST defaults to ~/.cache/kestrelix/ruffle-0.6.0
set -euo pipefail

VERSION=0.6.0
SHA1=9e51355f7dc6231261d93a06024fd9ca35801fb6
dest=${1:-${HOME}/.cache/kestrelix/ruffle-${VERSION}}

if [ -f "$dest/ruffle.js" ] && ls "$dest"/*.wasm >/dev/null 2>&1; then exit 0; fi
if ! command -v npm >/dev/null; then
  # Debian's npm, only where no other Node.js provides one.
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends npm >/dev/null || true
fi
command -v npm >/dev/null || { echo "fetch-movie-player: npm is missing" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm pack --silent "@ruffle-rs/ruffle@${VERSION}" >/dev/null)
tgz=$(ls "$work"/*.tgz)
got=$(sha1sum "$tgz" | cut -d' ' -f1)
if [ "$got" != "$SHA1" ]; then
  echo "fetch-movie-player: checksum mismatch ($got)" >&2
  exit 1
fi
tar -xzf "$tgz" -C "$work"
mkdir -p "$dest"
cp "$work"/package/ruffle.js "$work"/package/core.ruffle.*.js "$work"/package/*.wasm \
   "$work"/package/LICENSE* "$work"/package/package.json "$dest"/
# The source maps are not needed to play.
echo "movie player ${VERSION} in $dest"
