#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer in a build tree of their own
# and runs each target briefly on its committed seed corpus: the series
# reader's (corpus/) and the formula parser's (map_parser_corpus/).
# Usage: run_fuzz_smoke.sh <source dir> <build dir> [seconds] [parser seconds]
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
parser_seconds=${4:-10}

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
cmake --build "$build_dir" --target series_reader_fuzz map_parser_fuzz

# Each run works on a copy, so the committed seeds stay as they are; new
# findings (crash-*, leak-*) land in the build tree.
# Usage: run_target <target> <seed folder> <seconds> <longest input>
run_target() {
    local work="$build_dir/$1_run"
    rm -rf "$work"
    mkdir -p "$work/corpus"
    cp "$source_dir/tests/fuzz/$2"/* "$work/corpus/"
    (cd "$work" && "$build_dir/tests/fuzz/$1" -max_total_time="$3" -max_len="$4" \
        -print_final_stats=1 corpus)
}
run_target series_reader_fuzz corpus "$seconds" 8192
# Past the parser's length limit only the first check runs: a little beyond
# it is enough.
run_target map_parser_fuzz map_parser_corpus "$parser_seconds" 1100
