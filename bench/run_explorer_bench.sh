#!/usr/bin/env bash
# The explorer's whole update at N = 1,000 in a 1,200 x 800 window (frame and
# painting of the three panels), median and 95th percentile of one update
# each, as ratios to a 60 Hz frame (16.7 ms). Goal: p95 <= 0.5 frame. Both
# the wall-clock time and the process's CPU time are given: on a machine
# shared with other work, the wall clock also counts the time others had.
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
QT_QPA_PLATFORM=offscreen "$build_dir/bench/explorer_bench" --benchmark_filter=Update \
    --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
    awk -F, '
        /_(median|p95)"?,/ {
            name = $1; gsub(/"/, "", name)
            sub(/\/iterations:1\/repeats:[0-9]+/, "", name)
            unit = $5; scale = unit == "us" ? 1000 : unit == "ns" ? 1e6 : 1
            wall = $3 / scale; cpu = $4 / scale; frame = 1000 / 60
            printf "  %-26s wall %7.2f ms = %.2f frame   cpu %7.2f ms = %.2f frame\n",
                   name, wall, wall / frame, cpu, cpu / frame
        }'
