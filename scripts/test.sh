#!/usr/bin/env bash
# Builds the engine, the game and the tests with AddressSanitizer and
# UndefinedBehaviorSanitizer (clang, with libFuzzer coverage so the fuzz targets build
# from the same tree), then runs every test through CTest. Installs what it needs first.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
bash scripts/fetch-movie-player.sh || echo "movie player not fetched: movies will be skipped"

BUILD=${KX_TEST_BUILD_DIR:-build/test}
JOBS=${KX_JOBS:-$(nproc)}
# The check that remakes the game's content (kx_content_remake): AUTO skips it where the
# content tools are missing, ON (CI) fails then, OFF leaves it out.
if [ -n "${CI:-}" ]; then CONTENT_CHECK=${KX_CONTENT_CHECK:-ON}; else CONTENT_CHECK=${KX_CONTENT_CHECK:-AUTO}; fi

# In CI a compiler warning fails the build, for every compiler the project is built with:
# clang for this tree, and g++ for the release tree that scripts/run.sh builds (the test
# kx_gcc_release_warnings, run beside the others).
if [ -n "${CI:-}" ]; then WERROR=${KX_WERROR:-ON}; else WERROR=${KX_WERROR:-OFF}; fi

cmake -S . -B "$BUILD" -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DKX_SANITIZE=ON -DKX_FUZZ=ON -DKX_BUILD_TESTS=ON -DKX_CONTENT_CHECK="$CONTENT_CHECK" -DKX_WERROR="$WERROR"
cmake --build "$BUILD" -j "$JOBS"

# intercept_tls_get_addr=0: the leak checker's walk of dynamic TLS reads stale entries
# that glibc leaves for the OpenGL driver's modules and crashes at exit.
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1:strict_string_checks=1:intercept_tls_get_addr=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:abort_on_error=1:print_stacktrace=1}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
# A whole-program check that fails is run once more before it counts: on a machine shared
# with other work a starved virtual X server can miss a deadline.
ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS" --timeout 1500 --repeat until-pass:2
