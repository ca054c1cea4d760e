#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and runs the tests of the camera library, the camera model and the core
# services there under a virtual X display (ORLO_SANITIZE_LABELS chooses other areas;
# "." runs every test).
set -euo pipefail
cd "$(dirname "$0")/.."
# Set before the build too: listing the tests runs the test programs.
# Full stacks on allocation, so leaks can be told apart by the library they come from.
export ASAN_OPTIONS="detect_leaks=1:fast_unwind_on_malloc=0:detect_stack_use_after_return=0"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORLO_SANITIZE=ON
cmake --build build-asan -j "$(nproc)"
cd build-asan
labels="${ORLO_SANITIZE_LABELS:-^(area:(app|camera|settings|utilities|deps/uvccamera|deps/crashpad-kit|deps/libwdi-kit|modules/spline|modules/hotkey|tools)|asan-race)\$}"
xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure -j "$(nproc)" -L "$labels"
