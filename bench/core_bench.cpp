// The cost of the iteration: ns per value for a wave run of 300 values.
#include <benchmark/benchmark.h>

#include "logistic_map.h"
#include "run_record.h"

namespace tarvel {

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

// The latency bound of the loop above, measured on this machine: two dependent
// multiplies per value (x * r, then times 1 - x), with nothing else.
static void TwoDependentMultiplies(benchmark::State& state) {
    // r * c is about 1, so x neither vanishes into subnormals nor overflows.
    double x = 0.9;
    double r = 3.8;
    double c = 1 / 3.8;
    benchmark::DoNotOptimize(r);
    benchmark::DoNotOptimize(c);
    for (auto _ : state) {
        for (int i = 0; i < 300; ++i) {
            x = (x * r) * c;
        }
        benchmark::DoNotOptimize(x);
    }
    state.SetItemsProcessed(state.iterations() * 300);
}
BENCHMARK(TwoDependentMultiplies);

}  // namespace tarvel
