// The orbit diagram's cost, each figure beside its yardstick in the same run.
// Workload: 1200 x 700 pixels, r from 2.5 to 4, x(0) = 0.9, 1000 transient and
// 1000 plotted iterations per column, counts binned, lambda computed.
//  - OrbitDiagram/threads:N  the engine as the window calls it;
//  - ScalarColumns           a plain loop over the columns: IterateLogisticMap,
//                            then binning and a logarithm per value;
//  - OrbitIteration          the lock-step iteration alone (2000 steps), and
//    MultiplyBound           the machine's bound for it: independent chains of
//                            the same two multiplies per value, nothing else;
//  - OrbitRecord, OrbitLyapunov, OrbitBinning: the plotted phase's parts.
// Items are values (column steps), so the per-item times compare directly.
// bench/run_orbit_bench.sh prints the ratios with the numpy way beside them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "logistic_map.h"
#include "orbit_binning.h"
#include "orbit_diagram.h"
#include "orbit_lanes.h"
#include "orbit_lyapunov.h"
#include "orbit_view.h"

// The bound is compiled like the iteration's lane loops.
#include "orbit_vectorise.h"

namespace tarvel {
namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 700;
constexpr double kStart = 0.9;
constexpr int kTransient = 1000;
constexpr int kPlotted = 1000;
constexpr int kBlocks = (kWidth + kOrbitLanes - 1) / kOrbitLanes;

OrbitRequest Workload() {
    return {kDefaultOrbitView, kWidth, kHeight, kStart, kTransient, kPlotted};
}

void OrbitDiagram(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto diagram = ComputeOrbitDiagram(Workload(), {}, threads);
        benchmark::DoNotOptimize(diagram);
    }
    state.SetItemsProcessed(state.iterations() * kWidth * (kTransient + kPlotted));
}
BENCHMARK(OrbitDiagram)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void ScalarColumns(benchmark::State& state) {
    const OrbitView view = kDefaultOrbitView;
    const OrbitRowMap rows(view, kHeight);
    std::vector<double> values(kTransient + kPlotted);
    for (auto _ : state) {
        std::vector<std::uint32_t> counts(static_cast<std::size_t>(kWidth) * kHeight);
        std::vector<double> lyapunov(kWidth);
        for (int column = 0; column < kWidth; ++column) {
            const double r = OrbitColumnR(view, kWidth, column);
            IterateLogisticMap(kStart, r, kTransient + kPlotted, values.data());
            double sum = 0;
            for (int i = kTransient; i < kTransient + kPlotted; ++i) {
                const int row = rows.Row(values[i]);
                if (row >= 0) {
                    ++counts[static_cast<std::size_t>(column) * kHeight + row];
                }
                sum += std::log(std::abs(r * (1 - 2 * values[i])));
            }
            lyapunov[column] = sum / kPlotted;
        }
        benchmark::DoNotOptimize(counts.data());
        benchmark::DoNotOptimize(lyapunov.data());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * (kTransient + kPlotted));
}
BENCHMARK(ScalarColumns)->Unit(benchmark::kMillisecond);

std::vector<OrbitLanes> WorkloadLanes() {
    std::vector<OrbitLanes> blocks(kBlocks);
    for (int block = 0; block < kBlocks; ++block) {
        for (int lane = 0; lane < kOrbitLanes; ++lane) {
            const int column = std::min(block * kOrbitLanes + lane, kWidth - 1);
            blocks[block].r[lane] = OrbitColumnR(kDefaultOrbitView, kWidth, column);
        }
        StartOrbitLanes(blocks[block], kStart);
    }
    return blocks;
}

void OrbitIteration(benchmark::State& state) {
    std::vector<OrbitLanes> blocks = WorkloadLanes();
    for (auto _ : state) {
        for (OrbitLanes& lanes : blocks) {
            AdvanceOrbitLanes(lanes, kTransient + kPlotted);
        }
        benchmark::DoNotOptimize(blocks.data());
    }
    state.SetItemsProcessed(state.iterations() * kBlocks * kOrbitLanes * (kTransient + kPlotted));
}
BENCHMARK(OrbitIteration)->Unit(benchmark::kMillisecond);

// Independent chains of two multiplies, as many lanes again as the iteration
// has, by factors whose product is 1 so the values stay put.
constexpr int kBoundLanes = 2 * kOrbitLanes;
TARVEL_LANE_CLONES __attribute__((noinline)) void MultiplyChains(double* chains,
                                                                 const double* factors, int steps) {
    double x[kBoundLanes];
    std::memcpy(x, chains, sizeof x);
    const double up = factors[0];
    const double down = factors[1];
    for (int step = 0; step < steps; ++step) {
        TARVEL_UNROLL_LANES
        for (int lane = 0; lane < kBoundLanes; ++lane) {
            x[lane] = (x[lane] * up) * down;
        }
    }
    std::memcpy(chains, x, sizeof x);
}

void MultiplyBound(benchmark::State& state) {
    std::vector<double> chains(kBoundLanes, 0.5);
    const double factors[2] = {1.25, 0.8};
    benchmark::DoNotOptimize(factors);
    // The same number of values as OrbitIteration.
    const int steps = kBlocks * kOrbitLanes * (kTransient + kPlotted) / kBoundLanes;
    for (auto _ : state) {
        MultiplyChains(chains.data(), factors, steps);
        benchmark::DoNotOptimize(chains.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(steps) * kBoundLanes);
}
BENCHMARK(MultiplyBound)->Unit(benchmark::kMillisecond);

// The plotted phase's parts, over the whole workload's plotted values.
struct Recorded {
    std::vector<OrbitLanes> lanes = WorkloadLanes();
    std::vector<std::vector<double>> values;
    Recorded() {
        for (OrbitLanes& block : lanes) {
            AdvanceOrbitLanes(block, kTransient);
            values.emplace_back(static_cast<std::size_t>(kPlotted) * kOrbitLanes);
            RecordOrbitLanes(block, kPlotted, values.back().data());
        }
    }
};

void OrbitRecord(benchmark::State& state) {
    std::vector<OrbitLanes> blocks = WorkloadLanes();
    std::vector<double> values(static_cast<std::size_t>(kPlotted) * kOrbitLanes);
    for (auto _ : state) {
        for (OrbitLanes& lanes : blocks) {
            RecordOrbitLanes(lanes, kPlotted, values.data());
            benchmark::DoNotOptimize(values.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kBlocks * kOrbitLanes * kPlotted);
}
BENCHMARK(OrbitRecord)->Unit(benchmark::kMillisecond);

void OrbitLyapunovSum(benchmark::State& state) {
    const Recorded recorded;
    for (auto _ : state) {
        for (int block = 0; block < kBlocks; ++block) {
            OrbitLyapunov lyapunov;
            lyapunov.Add(recorded.lanes[block].r, recorded.values[block].data(), kPlotted);
            benchmark::DoNotOptimize(lyapunov.Exponent(0));
        }
    }
    state.SetItemsProcessed(state.iterations() * kBlocks * kOrbitLanes * kPlotted);
}
BENCHMARK(OrbitLyapunovSum)->Name("OrbitLyapunov")->Unit(benchmark::kMillisecond);

void OrbitBinning(benchmark::State& state) {
    const Recorded recorded;
    OrbitBinner binner(kDefaultOrbitView, kHeight);
    std::vector<std::uint32_t> counts(static_cast<std::size_t>(kBlocks) * kOrbitLanes * kHeight);
    for (auto _ : state) {
        for (int block = 0; block < kBlocks; ++block) {
            binner.Start(counts.data() + static_cast<std::size_t>(block) * kOrbitLanes * kHeight,
                         kOrbitLanes);
            binner.Add(recorded.values[block].data(), kPlotted);
            binner.Finish();
        }
        benchmark::DoNotOptimize(counts.data());
    }
    state.SetItemsProcessed(state.iterations() * kBlocks * kOrbitLanes * kPlotted);
}
BENCHMARK(OrbitBinning)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvel
