#!/usr/bin/env bash
# Builds the whole project (tests and benchmarks included) as g++ builds a release, with
# every warning an error: optimisation brings warnings of its own (-Wrestrict,
# -Wmaybe-uninitialized) that the sanitizer tree's clang debug build never shows.
#
#   gcc-check.sh SOURCE-DIR BUILD-DIR
set -euo pipefail
SRC=$1 BUILD=$2
cmake -S "$SRC" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
  -DKX_BUILD_TESTS=ON -DKX_BUILD_BENCHMARKS=ON -DKX_CONTENT_CHECK=OFF -DKX_WERROR=ON > "$BUILD.configure.log" 2>&1 ||
  { cat "$BUILD.configure.log"; exit 1; }
cmake --build "$BUILD" -j "${KX_JOBS:-$(nproc)}"
