#!/usr/bin/env bash
# Installs what is missing, builds and starts the program. Without a camera
# node it starts with the simulated camera.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
if ! ls /dev/video* >/dev/null 2>&1; then
  export ORLO_SIMULATED_CAMERA="${ORLO_SIMULATED_CAMERA:-1}"
fi
exec build/bin/zentavix-orlo-controller "$@"
