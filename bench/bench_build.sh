# Sourced by the bench/run_*.sh scripts: the build folder of the benchmarks
# and the line that says which machine the figures come from.

# Builds the given targets in the `bench` preset's folder (build/bench), or
# in TARVEL_BENCH_BUILD_DIR, configured like the preset if it is new; sets
# build_dir.
build_bench_targets() {
    build_dir=${TARVEL_BENCH_BUILD_DIR:-build/bench}
    if [[ -z ${TARVEL_BENCH_BUILD_DIR:-} ]]; then
        cmake --preset bench >/dev/null
    elif [[ ! -f $build_dir/CMakeCache.txt ]]; then
        cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
            -DTARVEL_BUILD_TESTS=OFF -DTARVEL_BUILD_BENCH=ON >/dev/null
    fi
    cmake --build "$build_dir" --target "$@" >/dev/null
}

# The processor, its cores and the load when the figures were taken.
bench_machine() {
    local cpu
    cpu=$(lscpu | sed -n 's/^Model name:[[:space:]]*//p' | head -n 1)
    echo "$cpu, $(nproc) cores, $(cut -d' ' -f1-3 /proc/loadavg) load"
}

# Refuses anything but a positive whole number of repetitions.
check_repetitions() {
    if ! [[ $1 =~ ^[1-9][0-9]*$ ]]; then
        echo "usage: $0 [repetitions]" >&2
        exit 2
    fi
}
