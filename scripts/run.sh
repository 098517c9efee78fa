#!/usr/bin/env bash
# Installs what the build needs, builds a release tree in build/release and runs the
# engine's sample program (arguments are passed on to it). It opens an 800 x 600 window;
# press Quit, close the window or send SIGTERM to end it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

BUILD=${KX_RELEASE_BUILD_DIR:-build/release}
JOBS=${KX_JOBS:-$(nproc)}

cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKX_BUILD_TESTS=OFF
cmake --build "$BUILD" -j "$JOBS" --target kx_sample

exec "$BUILD/samples/sample/kx_sample" "$@"
