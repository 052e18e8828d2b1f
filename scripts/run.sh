#!/usr/bin/env bash
# Builds Vimtally and starts it in the user's data folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" build
"$root/scripts/build.sh" "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DVIMTALLY_BUILD_TESTS=OFF

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "Vimtally needs a graphical display, and none is set (DISPLAY is empty)." >&2
    echo "Run it from a desktop session, or start a virtual one first; see README.md." >&2
    exit 1
fi

data=${VIMTALLY_DATA:-${XDG_DATA_HOME:-$HOME/.local/share}/vimtally}
mkdir -p "$data"
cd "$data"
exec "$root/build/release/app/vimtally"
