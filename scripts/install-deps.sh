#!/usr/bin/env bash
# Installs the Debian packages tarvel needs that are missing; does nothing when
# all are present. Usage: scripts/install-deps.sh [run|test|web]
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
# The browser edition: emscripten compiles the Qt-free layers to WebAssembly
# (GoogleTest from the googletest sources), node runs their tests, Chromium
# shows the page headless.
web_packages=(cmake ninja-build emscripten nodejs googletest chromium python3 fonts-dejavu-core)

case "${1:-run}" in
    run) packages=("${build_packages[@]}") ;;
    test) packages=("${build_packages[@]}" "${test_packages[@]}" "${web_packages[@]}") ;;
    web) packages=("${web_packages[@]}") ;;
    *)
        echo "usage: $0 [run|test|web]" >&2
        exit 2
        ;;
esac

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
