#!/usr/bin/env bash
# Checks that the package does not depend on where the sources lie: a fresh
# clone of the last commit, in a folder of another name and depth, is built
# and packaged, and its package must be the same bytes as the one given (the
# package of the release build, made from a clean checkout of that commit).
# With uncommitted changes, or without a package to compare, a second clone
# is built for the comparison instead.
# Usage: tests/package/check_two_clones.sh [package.deb]
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Builds the last commit in a fresh clone at $1; prints its package's path.
package_of_clone() {
    git clone --quiet --no-hardlinks "$source_dir" "$1"
    (cd "$1" && cmake --preset release >/dev/null &&
        cmake --build --preset release --target package >/dev/null)
    ls "$1"/build/release/tarvel_*_amd64.deb
}

reference=${1:-}
if [[ -n $(git -C "$source_dir" status --porcelain --untracked-files=no) ]]; then
    echo "check_two_clones: uncommitted changes; comparing two clones of the last commit"
    reference=
fi
if [[ -z $reference ]]; then
    reference=$(package_of_clone "$scratch/one/tarvel")
fi
[[ -f $reference ]] || { echo "check_two_clones: no package $reference" >&2; exit 1; }
clone=$(package_of_clone "$scratch/another/deeper/tarvel-clone")
if ! cmp "$reference" "$clone"; then
    echo "check_two_clones: the packages differ; unpack both (dpkg-deb -R) and compare" >&2
    exit 1
fi
echo "check_two_clones: ${clone##*/} is the same bytes from another folder" \
    "($(sha256sum <"$clone" | cut -c1-16))"
