#!/usr/bin/env bash
# The orbit diagram's speed against its yardsticks, as ratios of medians taken
# in one run: the numpy way teaching notebooks use (bench/orbit_numpy.py), a
# plain scalar loop over the columns, and the machine's multiply throughput
# for the iteration (see bench/orbit_bench.cpp for what each figure measures),
# at 1200 x 700 and at 2400 x 1400, the same window's device pixels on a 2x
# screen.
# Goals: >= 40 x numpy, >= 5 x the scalar loop, iteration <= 2 x the bound.
# Other maps at 1200 x 700, against the built-in maps: the sine map <= 3 x the
# logistic map, the typed "r*x*(1-x)" <= 4 x the logistic map, the typed
# "r*sin(pi*x)" <= 2 x the sine map.
#
# Usage: bench/run_orbit_bench.sh [repetitions]      (default 15)
# Builds orbit_bench in the `bench` preset's folder (build/bench);
# TARVEL_BENCH_BUILD_DIR names another build folder, configured like the
# preset if it is new. ORBIT_BENCH names a ready-built orbit_bench instead.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/bench_build.sh
repetitions=${1:-15}
check_repetitions "$repetitions"

bench=${ORBIT_BENCH:-}
if [[ -z $bench ]]; then
    build_bench_targets orbit_bench
    bench=$build_dir/bench/orbit_bench
fi

# Debian's numpy lives with Debian's python; a python earlier on PATH may lack it.
python=/usr/bin/python3
[[ -x $python ]] || python=python3

export LC_ALL=C
echo "Orbit diagram, 1200 x 700 and 2400 x 1400 (a 2x screen), r 2.5..4," \
    "1000 + 1000 iterations: $(bench_machine)"
echo "Reproduce: bench/run_orbit_bench.sh $repetitions"

ours=$(mktemp)
trap 'rm -f "$ours"' EXIT
"$bench" --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
    --benchmark_format=csv 2>/dev/null >"$ours"

for size in 1200x700 2400x1400; do
    numpy_ms=$("$python" bench/orbit_numpy.py "$repetitions" ${size/x/ } |
        sed -n 's/^numpy_median_ms //p')
    echo
    awk -F, -v numpy="$numpy_ms" -v size="$size" -v repetitions="$repetitions" '
        # Names are <figure>/<size>[/threads:N][/real_time]_median.
        /_median"?,/ {
            name = $1; gsub(/"/, "", name); sub(/(\/real_time)?_median$/, "", name)
            n = split(name, part, "/")
            if (part[2] != size) next
            figure = part[1]; if (n > 2) figure = figure "/" part[3]
            ms = $3
            if ($5 ~ /us/) ms /= 1000
            if ($5 ~ /ns/) ms /= 1e6
            time[figure] = ms
            order[++count] = figure
        }
        END {
            printf "%s: medians of %s repetitions (ms per whole workload)\n", size, repetitions
            printf "  %-24s %9.3f\n", "numpy (orbit_numpy.py)", numpy
            for (i = 1; i <= count; ++i) printf "  %-24s %9.3f\n", order[i], time[order[i]]
            both = time["OrbitDiagram/threads:2"]; one = time["OrbitDiagram/threads:1"]
            print "Ratios"
            printf "  numpy / diagram on 2 threads          %6.1f x   (goal >= 40)\n", numpy / both
            printf "  numpy / diagram on 1 thread           %6.1f x\n", numpy / one
            printf "  scalar loop / diagram on 2 threads    %6.1f x   (goal >= 5)\n", time["ScalarColumns"] / both
            printf "  scalar loop / diagram on 1 thread     %6.1f x\n", time["ScalarColumns"] / one
            printf "  iteration / multiply bound            %6.2f x   (goal <= 2)\n", time["OrbitIteration"] / time["MultiplyBound"]
            print "Where one thread spends its time (parts measured alone, same values)"
            parts = time["OrbitIteration"] / 2 + time["OrbitRecord"] + time["OrbitLyapunov"] + time["OrbitBinning"]
            printf "  transient iteration  %7.3f ms  %3.0f %%\n", time["OrbitIteration"] / 2, 100 * time["OrbitIteration"] / 2 / parts
            printf "  plotted iteration    %7.3f ms  %3.0f %%\n", time["OrbitRecord"], 100 * time["OrbitRecord"] / parts
            printf "  lambda               %7.3f ms  %3.0f %%\n", time["OrbitLyapunov"], 100 * time["OrbitLyapunov"] / parts
            printf "  binning              %7.3f ms  %3.0f %%\n", time["OrbitBinning"], 100 * time["OrbitBinning"] / parts
            if ("SineMap/threads:1" in time) {
                print "Other maps (same size, 1000 + 1000; r 0.6..1 for the sine maps)"
                for (t = 1; t <= 2; ++t) {
                    threads = "threads:" t
                    logistic = time["OrbitDiagram/" threads]; sine = time["SineMap/" threads]
                    printf "  sine / logistic, %s             %6.2f x   (goal <= 3)\n", threads, sine / logistic
                    printf "  typed logistic / logistic, %s   %6.2f x   (goal <= 4)\n", threads, time["TypedLogistic/" threads] / logistic
                    printf "  typed sine / sine, %s           %6.2f x   (goal <= 2)\n", threads, time["TypedSine/" threads] / sine
                }
            }
        }' "$ours"
done
