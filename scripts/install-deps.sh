#!/usr/bin/env bash
# Installs the Debian packages Vimtally needs to build, run and test. Quick when all are there:
# apt is only asked when a package is missing.
set -euo pipefail

build=(g++ cmake ninja-build pkg-config qt6-base-dev libicu-dev libxcb1-dev librsvg2-bin)
fonts=(fonts-liberation2 fonts-inter fonts-dejavu-core fonts-dejavu-extra fontconfig)
run=(xvfb xauth xdotool imagemagick)
# Syncthing keeps one data folder on two machines, as users who carry their week between them do.
test=(python3 libgtest-dev clang libclang-rt-14-dev strace e2fsprogs util-linux mount time acl attr
      faketime x11-xserver-utils syncthing)
lint=(clang-format clang-tidy git)
bench=(libbenchmark-dev)
package=(dpkg-dev file)
# Checking the package and the installed program: validators, and Wayland beside X11.
install_test=(desktop-file-utils appstream lintian man-db x11-utils weston qt6-wayland)
# Reading the program as a screen reader does: a D-Bus session, the accessibility bus, a client,
# and the screen reader a blind user brings (Orca), whose speech the tests read from its log.
accessibility_test=(dbus-daemon at-spi2-core python3-pyatspi orca)

wanted=()
for group in "$@"; do
    case "$group" in
        build) wanted+=("${build[@]}" "${fonts[@]}") ;;
        run) wanted+=("${run[@]}") ;;
        test) wanted+=("${test[@]}" "${run[@]}" "${package[@]}" "${install_test[@]}" "${lint[@]}"
                       "${accessibility_test[@]}") ;;
        bench) wanted+=("${bench[@]}" "${run[@]}") ;;
        package) wanted+=("${package[@]}") ;;
        *) echo "install-deps: unknown group '$group'" >&2; exit 2 ;;
    esac
done

missing=()
for pkg in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "ok installed" || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]}" >&2
    echo "Run this command as root (or with sudo) once to install them." >&2
    exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# Another installer (unattended upgrades, a second script) may hold the lock for a while.
apt-get -o DPkg::Lock::Timeout=600 update -qq
apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
