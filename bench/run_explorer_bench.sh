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
source bench/bench_build.sh
build_bench_targets explorer_bench

export LC_ALL=C
echo "Explorer, one whole update, N = 1000, 1200 x 800: $(bench_machine)"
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
