#!/usr/bin/env bash
# Builds the Debian package from a Release tree with Debian's hardening flags:
#   scripts/package.sh [DIR]   the tree and the package go to DIR (default build/package)
# and prints the package's path last.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build/package}
"$root/scripts/install-deps.sh" build package

cd "$root"  # dpkg-buildflags maps this folder out of the binary's file names
"$root/scripts/build.sh" "$dir" -DCMAKE_BUILD_TYPE=Release -DVIMTALLY_BUILD_TESTS=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr \
    "-DCMAKE_CXX_FLAGS=$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    "-DCMAKE_EXE_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)"
rm -f "$dir"/vimtally_*.deb
(cd "$dir" && cpack -G DEB >/dev/null)
ls "$dir"/vimtally_*.deb
