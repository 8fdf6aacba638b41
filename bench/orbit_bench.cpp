// The orbit diagram's cost, each figure beside its yardstick in the same run.
// Workloads: 1200 x 700 pixels and twice that each way, 2400 x 1400 (the same
// window on a screen of device pixel ratio 2); r from 2.5 to 4, x(0) = 0.9,
// 1000 transient and 1000 plotted iterations per column, counts binned,
// lambda computed. Each figure is named for its size, e.g.
// OrbitDiagram/2400x1400/threads:2:
//  - OrbitDiagram/threads:N  the engine as the window calls it;
//  - ScalarColumns           a plain loop over the columns: IterateLogisticMap,
//                            then binning and a logarithm per value;
//  - OrbitIteration          the lock-step iteration alone (2000 steps), and
//    MultiplyBound           the machine's bound for it: independent chains of
//                            the same two multiplies per value, nothing else;
//  - OrbitRecord, OrbitLyapunov, OrbitBinning: the plotted phase's parts;
//  - SineMap, TypedLogistic, TypedSine (at 1200 x 700 only, threads:N): the
//    diagram of the sine map r sin(pi x), of the typed formula "r*x*(1-x)" and
//    of the typed formula "r*sin(pi*x)", over r 0.6..1 for the sine maps, the
//    logistic map's view for the typed logistic map.
// Items are values (column steps), so the per-item times compare directly.
// bench/run_orbit_bench.sh prints the ratios with the numpy way beside them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "logistic_map.h"
#include "map_parser.h"
#include "orbit_binning.h"
#include "orbit_diagram.h"
#include "orbit_lanes.h"
#include "orbit_lyapunov.h"
#include "orbit_view.h"

// The bound is compiled like the iteration's lane loops.
#include "orbit_vectorise.h"

namespace tarvel {
namespace {

constexpr double kStart = 0.9;
constexpr int kTransient = 1000;
constexpr int kPlotted = 1000;

struct Size {
    int width;
    int height;
    int Blocks() const { return (width + kOrbitLanes - 1) / kOrbitLanes; }
    std::int64_t Values(int steps) const {
        return static_cast<std::int64_t>(Blocks()) * kOrbitLanes * steps;
    }
    std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
};
constexpr Size kSizes[] = {{1200, 700}, {2400, 1400}};

OrbitRequest Workload(Size size) {
    return {kDefaultOrbitView, size.width, size.height, kStart, kTransient, kPlotted};
}

void OrbitDiagram(benchmark::State& state, Size size) {
    const int threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto diagram = ComputeOrbitDiagram(Workload(size), {}, threads);
        benchmark::DoNotOptimize(diagram);
    }
    state.SetItemsProcessed(state.iterations() * size.width * (kTransient + kPlotted));
}

// Another map's diagram, as OrbitDiagram.
struct MapWorkload {
    const char* name;
    UnimodalMap map;
    OrbitView view;
};

UnimodalMap Typed(const char* text, MapInterval r) {
    return ParseMap(text, r).map.value_or(LogisticMap());
}

void MapDiagram(benchmark::State& state, const MapWorkload& workload, Size size) {
    const int threads = static_cast<int>(state.range(0));
    OrbitRequest request = Workload(size);
    request.view = workload.view;
    request.map = workload.map;
    for (auto _ : state) {
        auto diagram = ComputeOrbitDiagram(request, {}, threads);
        benchmark::DoNotOptimize(diagram);
    }
    state.SetItemsProcessed(state.iterations() * size.width * (kTransient + kPlotted));
}

void ScalarColumns(benchmark::State& state, Size size) {
    const OrbitView view = kDefaultOrbitView;
    const OrbitRowMap rows(view, size.height);
    std::vector<double> values(kTransient + kPlotted);
    for (auto _ : state) {
        std::vector<std::uint32_t> counts(static_cast<std::size_t>(size.width) * size.height);
        std::vector<double> lyapunov(size.width);
        for (int column = 0; column < size.width; ++column) {
            const double r = OrbitColumnR(view, size.width, column);
            IterateLogisticMap(kStart, r, kTransient + kPlotted, values.data());
            double sum = 0;
            for (int i = kTransient; i < kTransient + kPlotted; ++i) {
                const int row = rows.Row(values[i]);
                if (row >= 0) {
                    ++counts[static_cast<std::size_t>(column) * size.height + row];
                }
                sum += std::log(std::abs(r * (1 - 2 * values[i])));
            }
            lyapunov[column] = sum / kPlotted;
        }
        benchmark::DoNotOptimize(counts.data());
        benchmark::DoNotOptimize(lyapunov.data());
    }
    state.SetItemsProcessed(state.iterations() * size.width * (kTransient + kPlotted));
}

std::vector<OrbitLanes> WorkloadLanes(Size size) {
    std::vector<OrbitLanes> blocks(size.Blocks());
    for (int block = 0; block < size.Blocks(); ++block) {
        for (int lane = 0; lane < kOrbitLanes; ++lane) {
            const int column = std::min(block * kOrbitLanes + lane, size.width - 1);
            blocks[block].r[lane] = OrbitColumnR(kDefaultOrbitView, size.width, column);
        }
        StartOrbitLanes(blocks[block], kStart);
    }
    return blocks;
}

void OrbitIteration(benchmark::State& state, Size size) {
    std::vector<OrbitLanes> blocks = WorkloadLanes(size);
    for (auto _ : state) {
        for (OrbitLanes& lanes : blocks) {
            AdvanceOrbitLanes(lanes, kTransient + kPlotted);
        }
        benchmark::DoNotOptimize(blocks.data());
    }
    state.SetItemsProcessed(state.iterations() * size.Values(kTransient + kPlotted));
}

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

void MultiplyBound(benchmark::State& state, Size size) {
    std::vector<double> chains(kBoundLanes, 0.5);
    const double factors[2] = {1.25, 0.8};
    benchmark::DoNotOptimize(factors);
    // The same number of values as OrbitIteration.
    const auto steps = static_cast<int>(size.Values(kTransient + kPlotted) / kBoundLanes);
    for (auto _ : state) {
        MultiplyChains(chains.data(), factors, steps);
        benchmark::DoNotOptimize(chains.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(steps) * kBoundLanes);
}

// The plotted phase's parts, over the whole workload's plotted values.
struct Recorded {
    std::vector<OrbitLanes> lanes;
    std::vector<std::vector<double>> values;
    explicit Recorded(Size size) : lanes(WorkloadLanes(size)) {
        for (OrbitLanes& block : lanes) {
            AdvanceOrbitLanes(block, kTransient);
            values.emplace_back(static_cast<std::size_t>(kPlotted) * kOrbitLanes);
            RecordOrbitLanes(block, kPlotted, values.back().data());
        }
    }
};

void OrbitRecord(benchmark::State& state, Size size) {
    std::vector<OrbitLanes> blocks = WorkloadLanes(size);
    std::vector<double> values(static_cast<std::size_t>(kPlotted) * kOrbitLanes);
    for (auto _ : state) {
        for (OrbitLanes& lanes : blocks) {
            RecordOrbitLanes(lanes, kPlotted, values.data());
            benchmark::DoNotOptimize(values.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * size.Values(kPlotted));
}

void OrbitLyapunovSum(benchmark::State& state, Size size) {
    const Recorded recorded(size);
    for (auto _ : state) {
        for (int block = 0; block < size.Blocks(); ++block) {
            OrbitLyapunov lyapunov;
            lyapunov.Add(recorded.lanes[block].r, recorded.values[block].data(), kPlotted);
            benchmark::DoNotOptimize(lyapunov.Exponent(0));
        }
    }
    state.SetItemsProcessed(state.iterations() * size.Values(kPlotted));
}

void OrbitBinning(benchmark::State& state, Size size) {
    const Recorded recorded(size);
    OrbitBinner binner(kDefaultOrbitView, size.height);
    std::vector<std::uint32_t> counts(static_cast<std::size_t>(size.Blocks()) * kOrbitLanes *
                                      size.height);
    for (auto _ : state) {
        for (int block = 0; block < size.Blocks(); ++block) {
            binner.Start(
                counts.data() + static_cast<std::size_t>(block) * kOrbitLanes * size.height,
                kOrbitLanes);
            binner.Add(recorded.values[block].data(), kPlotted);
            binner.Finish();
        }
        benchmark::DoNotOptimize(counts.data());
    }
    state.SetItemsProcessed(state.iterations() * size.Values(kPlotted));
}

// Every figure at every size, named "<figure>/<width>x<height>".
const bool kRegistered = [] {
    using Figure = void (*)(benchmark::State&, Size);
    const std::pair<const char*, Figure> figures[] = {
        {"ScalarColumns", ScalarColumns},    {"OrbitIteration", OrbitIteration},
        {"MultiplyBound", MultiplyBound},    {"OrbitRecord", OrbitRecord},
        {"OrbitLyapunov", OrbitLyapunovSum}, {"OrbitBinning", OrbitBinning},
    };
    for (const Size size : kSizes) {
        benchmark::RegisterBenchmark(("OrbitDiagram/" + size.Name()).c_str(), OrbitDiagram, size)
            ->ArgName("threads")
            ->Arg(1)
            ->Arg(2)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        for (const auto& [name, figure] : figures) {
            benchmark::RegisterBenchmark((std::string(name) + "/" + size.Name()).c_str(), figure,
                                         size)
                ->Unit(benchmark::kMillisecond);
        }
    }
    const OrbitView sineView{0.6, 1.0, 0.0, 1.0};
    const MapWorkload maps[] = {
        {"SineMap", SineMap(), sineView},
        {"TypedLogistic", Typed("r*x*(1-x)", {0, 4}), kDefaultOrbitView},
        {"TypedSine", Typed("r*sin(pi*x)", {0, 1}), sineView},
    };
    const Size size = kSizes[0];
    for (const MapWorkload& workload : maps) {
        benchmark::RegisterBenchmark((std::string(workload.name) + "/" + size.Name()).c_str(),
                                     MapDiagram, workload, size)
            ->ArgName("threads")
            ->Arg(1)
            ->Arg(2)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
}  // namespace tarvel
