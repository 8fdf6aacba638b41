#!/usr/bin/env bash
# Installs the Debian packages tarvel needs that are missing; does nothing when
# all are present. Usage: scripts/install-deps.sh [run|test]
set -euo pipefail

# fonts-liberation2: the widths of the dialog font the main dialog is laid out
# in, so it opens as the README shows it.
build_packages=(cmake ninja-build g++ qt6-base-dev qt6-svg-dev libcanberra-dev libgif-dev
                fonts-dejavu-core fonts-liberation2)
test_packages=(python3 python3-numpy googletest libgtest-dev libgmock-dev libbenchmark-dev locales
               clang libclang-rt-14-dev
               xvfb xdotool xclip x11-utils imagemagick poppler-utils
               desktop-file-utils appstream
               lintian dpkg-dev file man-db binutils
               dbus at-spi2-core python3-pyatspi
               g++-mingw-w64-x86-64-posix wine64)

packages=("${build_packages[@]}")
if [[ "${1:-run}" == test ]]; then
    packages+=("${test_packages[@]}")
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
if ((${#missing[@]} == 0)); then
    exit 0
fi

sudo=()
if ((EUID != 0)); then
    sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
