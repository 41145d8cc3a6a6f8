#!/usr/bin/env bash
# Configures and builds Folvex into ./build (or $FOLVEX_BUILD_DIR).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FOLVEX_BUILD_DIR:-$root/build}
# Clones in other folders share cache hits.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE:-RelWithDebInfo} "$@"
cmake --build "$build" --parallel "${FOLVEX_JOBS:-$(nproc)}"
