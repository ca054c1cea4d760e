#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test under a virtual X display.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
cd build
# One Mesa shader cache for every program the suite starts, as a returning user's machine has:
# otherwise each test's fresh home compiles every shader again, which on a loaded machine
# takes longer than a window's first picture should.
export MESA_SHADER_CACHE_DIR="$PWD/mesa-shader-cache"
xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure -j "$(nproc)"
