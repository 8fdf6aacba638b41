#!/usr/bin/env bash
# Checks the Debian package of a build folder without installing anything:
# packaging twice gives the same bytes, though the second time the program is
# linked again and the packaged files of the sources have new times, and a
# third time under another umask the same archives for dpkg (whether another
# folder or no git changes anything is check_exported_tree.sh's question); lintian finds no error or warning; the
# control fields, Depends and contents are as they should be; the program is
# stripped; the desktop entry is valid and files tarvel among the education
# programs; the manual page renders without a warning; and the program
# unpacked with dpkg-deb -x starts under Xvfb until its main dialog shows.
# Usage: tests/package/check_package.sh [build-folder]  (build/release by default)
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$source_dir/build/release}" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
    echo "check_package: $*" >&2
    exit 1
}

package() {
    rm -f "$build"/tarvel_*.deb
    cmake --build "$build" --target package >"$scratch/cpack.log" 2>&1 ||
        { cat "$scratch/cpack.log"; fail "packaging failed"; }
    local debs=("$build"/tarvel_*_amd64.deb)
    ((${#debs[@]} == 1)) && [[ -f ${debs[0]} ]] || fail "expected one tarvel_<version>_amd64.deb"
    deb=${debs[0]}
}

echo "== packaging twice: relinked, with new file times; then under another umask"
package
cp "$deb" "$scratch/first.deb"
# A link of its own (the linker's output must not vary from one link to the
# next) and packaged files with times of today (cpack stamps SOURCE_DATE_EPOCH,
# gzip writes no time).
program=$(find "$build/app" -maxdepth 1 -name tarvel -type f)
[[ -n $program ]] || fail "no program in $build/app"
rm "$program"
touch "$source_dir"/app/resources/{tarvel.desktop,io.github.tarvel.metainfo.xml,copyright,changelog,tarvel.1}
package
[[ -f $program ]] || fail "the program was not linked again"
cmp "$scratch/first.deb" "$deb" || fail "packaging twice gave different bytes"
# Under a umask that would leave files and folders closed to others, what dpkg
# installs and reads is the same: every mode is set by the install and by
# cpack. (The modes in the outer ar archive's headers follow the umask; dpkg
# ignores them, and cpack offers no way to set them.)
old_umask=$(umask)
umask 077
package
umask "$old_umask"
for part in --fsys-tarfile --ctrl-tarfile; do
    cmp <(dpkg-deb "$part" "$scratch/first.deb") <(dpkg-deb "$part" "$deb") ||
        fail "under umask 077 dpkg-deb $part differs"
done
cp "$scratch/first.deb" "$deb"
version=$(dpkg-deb -f "$deb" Version)
[[ $(basename "$deb") == "tarvel_${version}_amd64.deb" ]] || fail "file name $(basename "$deb")"
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes, the same twice"

echo "== lintian"
lintian --fail-on error,warning --display-info --tag-display-limit 0 "$deb" ||
    fail "lintian reports an error or a warning"

echo "== control fields"
dpkg-deb -f "$deb" Package Version Architecture Section Priority Maintainer Homepage \
    Installed-Size Depends
expect_field() {
    local value
    value=$(dpkg-deb -f "$deb" "$1")
    [[ $value =~ $2 ]] || fail "$1 is '$value', expected to match '$2'"
}
expect_field Package '^tarvel$'
expect_field Architecture '^amd64$'
expect_field Section '^education$'
expect_field Priority '^optional$'
expect_field Maintainer '^.+ <.+@.+>$'
expect_field Homepage '^https://'
# From dpkg-shlibdeps: the C and C++ runtimes and Qt's widgets, with versions.
for library in libc6 libstdc\\+\\+6 libqt6widgets6 libqt6gui6 libqt6core6; do
    expect_field Depends "(^|, )${library} \\(>= [^)]+\\)"
done
description=$(dpkg-deb -f "$deb" Description)
(($(wc -l <<<"$description") >= 5)) || fail "the long description is missing"

echo "== contents"
dpkg-deb -c "$deb" | awk '{print $1, $2, $6}' >"$scratch/contents"
for path in ./usr/bin/tarvel ./usr/share/man/man1/tarvel.1.gz ./usr/share/doc/tarvel/copyright \
    ./usr/share/doc/tarvel/changelog.gz ./usr/share/applications/io.github.tarvel.desktop \
    ./usr/share/metainfo/io.github.tarvel.metainfo.xml \
    ./usr/share/icons/hicolor/{16x16,32x32,48x48,64x64,128x128,256x256}/apps/io.github.tarvel.png; do
    grep -q " ${path}\$" "$scratch/contents" || fail "not in the package: $path"
done
grep -q '^-rwxr-xr-x root/root \./usr/bin/tarvel$' "$scratch/contents" ||
    fail "usr/bin/tarvel is not root's and executable: $(grep usr/bin/tarvel "$scratch/contents")"
if awk '$1 !~ /^d/ {print $3}' "$scratch/contents" | grep -v -E '^\./usr/(bin|share)/'; then
    fail "files outside usr/bin and usr/share"
fi

unpacked=$scratch/unpacked
dpkg-deb -x "$deb" "$unpacked"
file -b "$unpacked/usr/bin/tarvel" | grep -q ', stripped' || fail "usr/bin/tarvel is not stripped"
if readelf -S --wide "$unpacked/usr/bin/tarvel" | grep -q -E '\.(z?debug|symtab)'; then
    fail "usr/bin/tarvel carries debug sections or a symbol table"
fi
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' \
    "$unpacked/usr/share/doc/tarvel/copyright" || fail "the copyright file is not machine-readable"
zcat "$unpacked/usr/share/doc/tarvel/changelog.gz" | head -1 | grep -q "^tarvel (${version//./\\.}) " ||
    fail "the changelog does not start with version $version"

echo "== desktop entry"
entry=$unpacked/usr/share/applications/io.github.tarvel.desktop
desktop-file-validate "$entry" >"$scratch/desktop.log" 2>&1 || true
if grep -E 'error|warning' "$scratch/desktop.log"; then
    fail "desktop-file-validate finds the desktop entry wrong"
fi
# The README says tarvel appears among the education programs.
grep -q -E '^Categories=Education;Math;Physics;$' "$entry" ||
    fail "the desktop entry's categories are $(grep '^Categories=' "$entry")"

echo "== manual page"
man_warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l \
    "$unpacked/usr/share/man/man1/tarvel.1.gz" 2>&1 >/dev/null)
[[ -z $man_warnings ]] || fail "the manual page renders with warnings: $man_warnings"

echo "== the unpacked program starts"
python3 "$source_dir/tests/e2e/tarvel_e2e.py" enter_exits --program "$unpacked/usr/bin/tarvel" \
    --artifacts "$scratch/start" || fail "the unpacked program did not show its dialog and end"
echo "check_package: all good"
