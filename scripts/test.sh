#!/usr/bin/env bash
# Builds tarvel with AddressSanitizer and UndefinedBehaviorSanitizer (clang)
# and runs every test through CTest; then builds the Qt-free layers alone, without Qt,
# and runs the tests of their threaded code under ThreadSanitizer, which
# proves that those layers need no Qt and that the threaded code is free of
# data races; then builds
# those layers for Windows and runs their tests under Wine, and for
# WebAssembly and runs their tests under node and the page in Chromium; and
# last builds the Debian package and checks it without installing it (lintian,
# its fields and contents, the unpacked program starting), and that the last
# commit exported without git into another folder gives the same package, byte
# for byte, and stamps it with the changelog's date.
# Arguments go to the first CTest run (for example -R or -L).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test

cmake --preset asan
cmake --build --preset asan
ctest --preset asan "$@"

cmake --preset tsan
cmake --build --preset tsan
ctest --preset tsan

# The Qt-free layers built for Windows with MinGW-w64 and tested under Wine.
cmake --preset windows-cross
cmake --build --preset windows-cross
ctest --preset windows-cross

# The same layers in WebAssembly (emscripten), their tests run under node.
cmake --preset web
cmake --build --preset web
ctest --preset web
# The page itself in Debian's Chromium, headless, against the desktop's
# pictures and orbit diagrams made natively by the asan build.
python3 tests/web/page_in_chromium.py build/web/site build/asan/tests/web/tarvel_desktop_reference \
    build/asan/tests/web/tarvel_orbit_reference build/asan/tests/web/tarvel_explorer_reference

# The Debian package, checked without root and without installing it.
cmake --preset release
cmake --build --preset release
tests/package/check_package.sh build/release
tests/package/check_exported_tree.sh build/release/tarvel_*_amd64.deb
