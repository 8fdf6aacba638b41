#!/usr/bin/env bash
# The explorer's whole update at N = 1,000 in a 1,200 x 800 window (frame and
# painting of the three panels), median and 95th percentile of one update
# each, as ratios to a 60 Hz frame (16.7 ms). Goal: p95 <= 0.5 frame.
#
# Usage: bench/run_explorer_bench.sh
# Builds explorer_bench in the `bench` preset's folder (build/bench);
# TARVEL_BENCH_BUILD_DIR names another build folder, configured like the
# preset if it is new.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${TARVEL_BENCH_BUILD_DIR:-build/bench}
if [[ -z ${TARVEL_BENCH_BUILD_DIR:-} ]]; then
    cmake --preset bench >/dev/null
elif [[ ! -f $build_dir/CMakeCache.txt ]]; then
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DTARVEL_BUILD_TESTS=OFF -DTARVEL_BUILD_BENCH=ON >/dev/null
fi
cmake --build "$build_dir" --target explorer_bench >/dev/null

export LC_ALL=C
cpu=$(lscpu | sed -n 's/^Model name:[[:space:]]*//p' | head -n 1)
echo "Explorer, one whole update, N = 1000, 1200 x 800: $cpu, $(nproc) cores," \
    "$(cut -d' ' -f1-3 /proc/loadavg) load"
QT_QPA_PLATFORM=offscreen "$build_dir/bench/explorer_bench" \
    --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
    awk -F, '
        /_(median|p95)"?,/ {
            name = $1; gsub(/"/, "", name)
            unit = $5; ms = unit == "us" ? $3 / 1000 : unit == "ns" ? $3 / 1e6 : $3
            printf "  %-28s %7.2f ms   %.2f of a 16.7 ms frame\n", name, ms, ms / (1000 / 60)
        }'
