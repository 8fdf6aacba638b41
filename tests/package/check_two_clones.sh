#!/usr/bin/env bash
# Builds the package of the last commit in two fresh clones, in folders of
# different names and depths, and checks that the two packages are the same
# bytes. Takes two whole release builds, so scripts/test.sh leaves it out.
# Usage: tests/package/check_two_clones.sh [scratch-folder]
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
scratch=${1:-$(mktemp -d)}
debs=()
for folder in "$scratch/one/tarvel" "$scratch/another/deeper/tarvel-clone"; do
    rm -rf "$folder"
    git clone --quiet --no-hardlinks "$source_dir" "$folder"
    (cd "$folder" && cmake --preset release >/dev/null &&
        cmake --build --preset release --target package >/dev/null)
    debs+=("$(ls "$folder"/build/release/tarvel_*_amd64.deb)")
done
if ! cmp "${debs[0]}" "${debs[1]}"; then
    echo "check_two_clones: the packages differ; diffoscope tells where:" >&2
    echo "  diffoscope ${debs[*]}" >&2
    exit 1
fi
echo "check_two_clones: ${debs[0]##*/} is the same bytes from both folders ($(sha256sum <"${debs[0]}" | cut -c1-16))"
