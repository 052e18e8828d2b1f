#!/usr/bin/env bash
# The code's own habits, checked: every C++ file formatted by the committed .clang-format, and
# the program's sources clean under .clang-tidy's checks. clang-tidy reads the compile commands
# of a configured build tree: scripts/lint.sh [build dir], build/test by default.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/test}

echo "== format"
(cd "$root" && git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror)

echo "== clang-tidy"
run-clang-tidy -p "$build" -j "$(nproc)" -quiet "$root/(app|ui|record|storage)/.*\.cpp$" \
    >"$build/clang-tidy.log" 2>&1 || {
    grep -E "(warning|error):" "$build/clang-tidy.log" | sort -u >&2
    echo "clang-tidy found the above (full log: $build/clang-tidy.log)" >&2
    exit 1
}
echo "clean"
