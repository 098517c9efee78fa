#!/usr/bin/env bash
# Installs what the build needs, builds a release tree in build/release and starts the
# game, fernhollow (arguments are passed on to it; "windowed=1" keeps it in an 800 x 600
# window instead of full screen). Quit from its menu, close the window or send SIGTERM to
# end it; the player's progress is saved either way.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
bash scripts/fetch-movie-player.sh || echo "movie player not fetched: the splash movies will be skipped"

BUILD=${KX_RELEASE_BUILD_DIR:-build/release}
JOBS=${KX_JOBS:-$(nproc)}

cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKX_BUILD_TESTS=OFF
cmake --build "$BUILD" -j "$JOBS" --target fernhollow kx_movie_player

exec "$BUILD/game/fernhollow" "$@"
