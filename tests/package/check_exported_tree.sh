#!/usr/bin/env bash
# Checks that the package depends on the commit alone, not on where its
# sources lie nor on git: the last commit, exported with git archive as a
# release tarball holds it (no .git), into a folder of another name and depth,
# is built and packaged.
# - Outside git the package is stamped with the date of the changelog's newest
#   entry, every member of it, never the wall clock.
# - Packaged again stamped with the checkout's time (the commit's, or the
#   caller's SOURCE_DATE_EPOCH), it is the same bytes as the package given
#   (the release build's, from a checkout of that commit in another folder).
# With uncommitted changes, or without a package to compare, the package of a
# second export, in yet another folder, is the one compared.
# Costs one release build of the export (two without a package to compare)
# and one more run of cpack.
# Usage: tests/package/check_exported_tree.sh [package.deb]
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
    echo "check_exported_tree: $*" >&2
    exit 1
}

# Exports the last commit to $1 and builds its package there, with no date
# given from outside; prints the package's path.
package_of_export() {
    mkdir -p "$1"
    git -C "$source_dir" archive --format=tar HEAD | tar -x -C "$1"
    (cd "$1" && unset SOURCE_DATE_EPOCH && cmake --preset release >/dev/null &&
        cmake --build --preset release --target package >/dev/null)
    ls "$1"/build/release/tarvel_*_amd64.deb
}

reference=${1:-}
if [[ -n $(git -C "$source_dir" status --porcelain --untracked-files=no) ]]; then
    echo "check_exported_tree: uncommitted changes; comparing with a second export of the last commit"
    reference=
fi
# The checkout's package is stamped with the commit's time, or with the
# caller's SOURCE_DATE_EPOCH where one is set.
checkout_time=${SOURCE_DATE_EPOCH:-$(git -C "$source_dir" log -1 --format=%ct)}

tree=$scratch/another/deeper/tarvel-export
exported=$(package_of_export "$tree")
changelog_time=$(dpkg-parsechangelog -l "$tree/app/resources/changelog" -S Timestamp)
stamps=$(python3 "$source_dir/tests/package/package_dates.py" "$exported")
[[ $stamps == "$changelog_time" ]] ||
    fail "outside git the package is stamped $(tr '\n' ' ' <<<"$stamps")instead of the changelog's $changelog_time"
echo "check_exported_tree: outside git every member is stamped with the changelog's date ($(date -u -d "@$changelog_time" +%F))"

if [[ -z $reference ]]; then
    reference=$(package_of_export "$scratch/one/tarvel")
    SOURCE_DATE_EPOCH=$checkout_time cmake --build "$scratch/one/tarvel/build/release" \
        --target package >/dev/null
fi
[[ -f $reference ]] || fail "no package $reference"
SOURCE_DATE_EPOCH=$checkout_time cmake --build "$tree/build/release" --target package >/dev/null
if ! cmp "$reference" "$exported"; then
    # Say which members differ, so a failure in CI can be read from its log.
    dpkg-deb -R "$reference" "$scratch/unpacked-reference"
    dpkg-deb -R "$exported" "$scratch/unpacked-export"
    diff -r --brief "$scratch/unpacked-reference" "$scratch/unpacked-export" >&2 || true
    fail "stamped with the checkout's time, the export's package differs from $reference"
fi
echo "check_exported_tree: ${exported##*/} is the same bytes from an export in another folder" \
    "($(sha256sum <"$exported" | cut -c1-16))"
