#!/usr/bin/env bash
# Installs what is missing, builds what changed and starts the program. Without a
# supported camera attached (by its USB ids, as the camera list finds it) it starts with
# the simulated camera: a laptop's own webcam is no reason to show "not detected".
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# The program and what its install copies (driver installers, release publisher, clips),
# so that the README's install command works next; not the tests or benchmarks.
bash scripts/build.sh orlo_installable
if ! bash scripts/supported-camera-attached.sh; then
  export ORLO_SIMULATED_CAMERA="${ORLO_SIMULATED_CAMERA:-1}"
fi
exec build/bin/zentavix-orlo-controller "$@"
