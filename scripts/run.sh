#!/usr/bin/env bash
# Installs what is missing, builds what changed and starts the program. Without a
# supported camera attached (by its USB ids, as the camera list finds it) it starts with
# the simulated camera: a laptop's own webcam is no reason to show "not detected".
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# Only the program: the tests and benchmarks are not needed to run it.
bash scripts/build.sh zentavix-orlo-controller
if ! bash scripts/supported-camera-attached.sh; then
  export ORLO_SIMULATED_CAMERA="${ORLO_SIMULATED_CAMERA:-1}"
fi
exec build/bin/zentavix-orlo-controller "$@"
