#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test
# under them: scripts/test-sanitizers.sh [ctest options...]. Quick when already built.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${VIMTALLY_ASAN_BUILD:-$root/build/asan}

"$root/scripts/build.sh" "$dir" -DVIMTALLY_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo

export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:check_initialization_order=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp:print_suppressions=0
# The fault tests drive the real program against bounds on memory and time, which the
# sanitizers' own overhead breaks; they run in the ordinary build. So do the install tests,
# which build their own package and would install it a second time.
# Orca's own timing does not survive the sanitizers' slowdown (its announcements race the focus
# change): the screen reader is heard in the plain build's suite; here the accessibility layer is
# exercised by the AT-SPI tests.
ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)" -LE 'faults|install' \
    -E '^accessibility_orca$' "$@"
