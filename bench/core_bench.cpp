// The cost of the iteration: ns per value for a wave run of 300 values.
#include <benchmark/benchmark.h>

#include "logistic_map.h"
#include "run_record.h"

static void IterateWaveRun(benchmark::State& state) {
    double values[MAX_POINTS];
    double start = 0.9;
    for (auto _ : state) {
        benchmark::DoNotOptimize(start);
        IterateLogisticMap(start, 3.8, 300, values);
        benchmark::DoNotOptimize(values);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 300);
}
BENCHMARK(IterateWaveRun);
