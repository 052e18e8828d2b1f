#!/usr/bin/env bash
# Builds Vimtally and runs every test: the unit, widget and window tests, the fault-injection and
# bad-input tests on the real program, the format and clang-tidy checks, a short fuzzing run of
# each file reader, and the whole suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" build test

echo "== build and test"
"$root/scripts/build.sh" "$root/build/test" -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir "$root/build/test" --output-on-failure --parallel "$(nproc)"

echo "== lint: formatting and clang-tidy"
"$root/scripts/lint.sh" "$root/build/test"

echo "== fuzzing: replay the corpora, then ${VIMTALLY_FUZZ_SECONDS:-60} s a reader"
"$root/scripts/fuzz.sh" --replay
"$root/scripts/fuzz.sh" "${VIMTALLY_FUZZ_SECONDS:-60}"

echo "== the suite under sanitizers"
"$root/scripts/test-sanitizers.sh"
