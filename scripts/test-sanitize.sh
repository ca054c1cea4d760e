#!/usr/bin/env bash
# Builds the program with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/
# and runs its tests there under a virtual X display: every test but the window tests
# (those that run the whole program as a process, and the Qt Quick tests of its windows
# and components), which the plain pass runs.
# ORLO_SANITIZE_LABELS=<regex> runs only the tests with a matching label;
# ORLO_SANITIZE_WINDOW_TESTS=ON builds and runs the window tests as well.
set -euo pipefail
cd "$(dirname "$0")/.."
# Set before the build too: listing the tests runs the test programs.
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=0"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Mesa's software GL without its JIT: with full allocation stacks (below) the unwinder's
# lock, taken again inside the JIT's frame registration, deadlocks the render thread.
export GALLIUM_DRIVER=softpipe
window_tests="${ORLO_SANITIZE_WINDOW_TESTS:-OFF}"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORLO_SANITIZE=ON \
  -DORLO_WINDOW_TESTS="$window_tests"
cmake --build build-asan -j "$(nproc)"
cd build-asan
run() { xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure -j "$(nproc)" "$@"; }
select=()
if [[ -n "${ORLO_SANITIZE_LABELS:-}" ]]; then select=(-L "$ORLO_SANITIZE_LABELS"); fi
if [[ "$window_tests" != ON ]]; then
  run "${select[@]}"
  exit
fi
# The window tests draw Qt Quick scenes with SVG images: Qt keeps some of what it draws
# until exit, and only a full allocation stack shows that the leak lies wholly inside Qt
# (see lsan-suppressions.txt). Full stacks make every allocation slow, so the rest of the
# suite, whose TLS tests would miss their peers' time limits, keeps the fast ones.
full_stacks='^(qml_|tst_update_windows_display$|tst_firmware_windows_display$|HotKeySettingsTest\.'
full_stacks+='|SingleInstanceTest\.MainProgram|RunAppProcess\.|MainWindowDisplay\.|TrayDisplayTest\.'
full_stacks+='|ToolbarDisplayTest\.|HotkeyDisplay\.|tst_firmware_update_program$|tst_install$)'
status=0
run "${select[@]}" -E "$full_stacks" || status=1
ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0" run "${select[@]}" -R "$full_stacks" || status=1
exit "$status"
