#!/usr/bin/env bash
# Configures build/ once and builds what changed (everything, or the targets given).
# Later runs leave the configuration to the build itself, which re-runs CMake only when a
# CMake file changed.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-RelWithDebInfo}"
fi
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build build -j "$(nproc)" "${targets[@]}"
