#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer in a build tree of their own
# and runs the series reader's target briefly on the committed seed corpus.
# Usage: run_fuzz_smoke.sh <source dir> <build dir> [seconds]
# Exits 77 (skipped) when clang or libFuzzer is missing, except under CI (CI
# set), where every group must run and a missing tool fails.
set -euo pipefail

missing_tool() {
    echo "$1" >&2
    if [[ -n "${CI:-}" ]]; then
        exit 1
    fi
    exit 77
}

source_dir=$1
build_dir=$2
seconds=${3:-20}

if ! command -v clang++ >/dev/null; then
    missing_tool "clang++ not found: install it with scripts/install-deps.sh test"
fi
if ! echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' |
    clang++ -x c++ -fsanitize=fuzzer - -o /dev/null 2>/dev/null; then
    missing_tool "clang++ cannot link libFuzzer: install libclang-rt-14-dev"
fi

cmake -S "$source_dir" -B "$build_dir" -G Ninja \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
    -DTARVEL_WITH_QT=OFF -DTARVEL_BUILD_TESTS=OFF -DTARVEL_FUZZ=ON >/dev/null
cmake --build "$build_dir" --target series_reader_fuzz

# The run works on a copy, so the committed seeds stay as they are; new
# findings (crash-*, leak-*) land in the build tree.
work="$build_dir/series_reader_run"
rm -rf "$work"
mkdir -p "$work/corpus"
cp "$source_dir"/tests/fuzz/corpus/* "$work/corpus/"
cd "$work"
"$build_dir/tests/fuzz/series_reader_fuzz" -max_total_time="$seconds" -max_len=8192 \
    -print_final_stats=1 corpus
