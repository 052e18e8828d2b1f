#!/usr/bin/env bash
# Builds Vimtally and starts it in the user's data folder, through the same launcher that the
# installed program uses (packaging/vimtally.in), so both find the same week.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" build
"$root/scripts/build.sh" "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DVIMTALLY_BUILD_TESTS=OFF
exec "$root/build/release/packaging/vimtally"
