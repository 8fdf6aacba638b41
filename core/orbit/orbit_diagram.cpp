#include "orbit_diagram.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <new>
#include <system_error>
#include <thread>

#include "logistic_map.h"
#include "orbit_binning.h"
#include "orbit_lanes.h"
#include "orbit_lyapunov.h"
#include "orbit_map_domain.h"
#include "orbit_map_lanes.h"
#include "orbit_period.h"
#include "orbit_slope_lyapunov.h"
#include "std_compat.h"

namespace tarvel {
namespace {

// Plotted values are recorded this many steps at a time; the last chunk is
// always whole (when there are that many values), so it is the window the
// period is read from.
constexpr int kChunkSteps = kOrbitPeriodWindow;
// Transient steps between two looks at the stop token: about 10 us of work.
constexpr int kTransientSlice = 2048;

int MaxThreads() {
    constexpr int kMostThreads = 64;
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : static_cast<int>(std::min<unsigned>(cores, kMostThreads));
}

// Where one block of lanes puts its results. Lanes from `used` on only fill
// the block and are thrown away.
struct BlockOutput {
    int used = 0;
    std::uint32_t* counts = nullptr;  // the block's first column; null: no binning
    OrbitBinner* binner = nullptr;
    double* lyapunov = nullptr;
    double* lyapunovError = nullptr;
    int* period = nullptr;
    int* escape = nullptr;
    std::vector<double>* traces = nullptr;  // one per used lane; null: none
};

// A thread's working memory, taken before the work starts.
struct Scratch {
    std::vector<double> chunk = std::vector<double>(std::size_t{kChunkSteps} * kOrbitLanes);
    std::vector<double> cycle = std::vector<double>(kOrbitCycleHistory);
};

// The logistic map's lanes: bit for bit IterateLogisticMap's sequence.
class LogisticIteration {
  public:
    using Lyapunov = OrbitLyapunov;

    void Start(OrbitLanes& lanes, double x0) { StartOrbitLanes(lanes, x0); }
    void Advance(OrbitLanes& lanes, int steps) { AdvanceOrbitLanes(lanes, steps); }
    void Record(OrbitLanes& lanes, int steps, double* values, Lyapunov& lyapunov) {
        RecordOrbitLanes(lanes, steps, values);
        lyapunov.Add(lanes.r, values, steps);
    }

    // The period of a lane with lambda < 0 whose last chunk repeats with no
    // period up to kOrbitMaxPeriod: a longer cycle, looked for in the last
    // `steps` values, iterated again from `history` (the lanes as they were
    // before those steps) by IterateLogisticMap, which gives the same bits.
    int LongCyclePeriod(const OrbitLanes& history, int lane, int steps,
                        std::vector<double>& cycle) {
        IterateLogisticMap(history.x[lane], history.r[lane], steps, cycle.data());
        return DetectLongOrbitCycle(cycle.data(), steps);
    }

    // Lambda over one cycle: the last `period` values of the chunk just
    // recorded (`steps` long), or of the long cycle LongCyclePeriod found.
    double CycleExponent(const OrbitLanes& lanes, int lane, const double* chunk, int steps,
                         int period) const {
        return CycleLyapunov(
            lanes.r[lane], chunk + lane + static_cast<std::ptrdiff_t>(steps - period) * kOrbitLanes,
            period, kOrbitLanes);
    }
    double LongCycleExponent(const OrbitLanes& history, int lane, int steps,
                             const std::vector<double>& cycle, int period) const {
        return CycleLyapunov(history.r[lane], cycle.data() + (steps - period), period, 1);
    }
};

// Any other map's lanes, with lambda from the slopes they record.
class MapIteration {
  public:
    using Lyapunov = OrbitSlopeLyapunov;

    explicit MapIteration(const UnimodalMap& map) : m_lanes(map) {}

    void Start(OrbitLanes& lanes, double x0) {
        m_lanes.Start(lanes, x0);
        m_cycleSteps = 0;
    }
    void Advance(OrbitLanes& lanes, int steps) { m_lanes.Advance(lanes, steps); }
    void Record(OrbitLanes& lanes, int steps, double* values, Lyapunov& lyapunov) {
        m_lanes.Record(lanes, steps, values, m_slopes.data());
        lyapunov.Add(m_slopes.data(), steps);
    }

    // As LogisticIteration's, the last `steps` values of every lane taken
    // again from `history` by the same lanes, once per block.
    int LongCyclePeriod(const OrbitLanes& history, int lane, int steps,
                        std::vector<double>& cycle) {
        if (m_cycleSteps != steps) {
            const auto size = static_cast<std::size_t>(steps) * kOrbitLanes;
            m_cycleValues.resize(size);
            m_cycleSlopes.resize(size);
            OrbitLanes again = history;
            m_lanes.Record(again, steps, m_cycleValues.data(), m_cycleSlopes.data());
            m_cycleSteps = steps;
        }
        for (int step = 0; step < steps; ++step) {
            cycle[step] = m_cycleValues[static_cast<std::size_t>(step) * kOrbitLanes + lane];
        }
        return DetectLongOrbitCycle(cycle.data(), steps);
    }

    // As LogisticIteration's, from the slopes recorded beside the values.
    double CycleExponent(const OrbitLanes& /*lanes*/, int lane, const double* /*chunk*/, int steps,
                         int period) const {
        return CycleSlopeLyapunov(
            m_slopes.data() + lane + static_cast<std::ptrdiff_t>(steps - period) * kOrbitLanes,
            period, kOrbitLanes);
    }
    double LongCycleExponent(const OrbitLanes& /*history*/, int lane, int steps,
                             const std::vector<double>& /*cycle*/, int period) const {
        return CycleSlopeLyapunov(
            m_cycleSlopes.data() + lane + static_cast<std::ptrdiff_t>(steps - period) * kOrbitLanes,
            period, kOrbitLanes);
    }

  private:
    OrbitMapLanes m_lanes;
    std::vector<double> m_slopes = std::vector<double>(std::size_t{kChunkSteps} * kOrbitLanes);
    std::vector<double> m_cycleValues;
    std::vector<double> m_cycleSlopes;
    int m_cycleSteps = 0;  // what m_cycleValues holds; 0: nothing yet
};

// Runs one block: false when stopped.
template <class Iteration>
bool RunBlock(Iteration& iteration, OrbitLanes& lanes, double x0, int transient, int plotted,
              Scratch& scratch, const BlockOutput& out, const compat::stop_token& stop,
              const OrbitProgress& progress) {
    iteration.Start(lanes, x0);
    for (int done = 0; done < transient; done += kTransientSlice) {
        if (stop.stop_requested()) {
            return false;
        }
        iteration.Advance(lanes, std::min(kTransientSlice, transient - done));
        if (progress) {
            progress();
        }
    }
    typename Iteration::Lyapunov lyapunov(plotted);
    if (out.counts != nullptr) {
        out.binner->Start(out.counts, out.used);
    }
    double* values = scratch.chunk.data();
    OrbitLanes history;  // the lanes before the last historySteps steps
    int historySteps = 0;
    int steps = plotted - (plotted - 1) / kChunkSteps * kChunkSteps;
    for (int done = 0; done < plotted; done += steps, steps = kChunkSteps) {
        if (stop.stop_requested()) {
            return false;
        }
        if (historySteps == 0 && plotted - done <= kOrbitCycleHistory) {
            history = lanes;
            historySteps = plotted - done;
        }
        iteration.Record(lanes, steps, values, lyapunov);
        if (out.counts != nullptr) {
            out.binner->Add(values, steps);
        }
        if (out.traces != nullptr) {
            for (int lane = 0; lane < out.used; ++lane) {
                for (int step = 0; step < steps; ++step) {
                    out.traces[lane].push_back(values[step * kOrbitLanes + lane]);
                }
            }
        }
        if (progress) {
            progress();
        }
    }
    if (out.counts != nullptr) {
        out.binner->Finish();
    }
    // The last chunk is still in `values`, and `steps` is its length.
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    for (int lane = 0; lane < out.used; ++lane) {
        out.escape[lane] = lanes.escape[lane];
        if (lanes.escape[lane] >= 0) {
            // What follows is the clamp's doing, not the map's.
            out.lyapunov[lane] = kNaN;
            out.lyapunovError[lane] = kNaN;
            out.period[lane] = 0;
            continue;
        }
        out.lyapunov[lane] = std::isnan(x0) ? kNaN : lyapunov.Exponent(lane);
        out.lyapunovError[lane] = lyapunov.StandardError(lane);
        // The mean over the plotted values is off by a part of a cycle when
        // their count is not a whole number of periods; a cycle's own mean
        // is exact.
        int period = DetectOrbitPeriod(values + lane, steps, kOrbitLanes);
        if (period > 0) {
            out.lyapunov[lane] = iteration.CycleExponent(lanes, lane, values, steps, period);
        } else if (out.lyapunov[lane] < 0) {
            period = iteration.LongCyclePeriod(history, lane, historySteps, scratch.cycle);
            if (period > 0) {
                out.lyapunov[lane] =
                    iteration.LongCycleExponent(history, lane, historySteps, scratch.cycle, period);
            }
        }
        out.period[lane] = period;
        if (period > 0) {
            out.lyapunovError[lane] = 0;
        }
    }
    return true;
}

// The blocks handed out to the threads, and whether one of them stopped.
class BlockQueue {
  public:
    BlockQueue(const OrbitRequest& request, OrbitDiagram& diagram, const compat::stop_token& stop,
               const OrbitProgress& progress)
        : m_request(request),
          m_diagram(diagram),
          m_stop(stop),
          m_progress(progress),
          m_blocks((request.width + kOrbitLanes - 1) / kOrbitLanes) {}

    int Blocks() const { return m_blocks; }
    bool Stopped() const { return m_stopped.load(); }

    // Also stops the others.
    void FailOutOfMemory() {
        m_outOfMemory.store(true);
        m_stopped.store(true);
    }
    bool OutOfMemory() const { return m_outOfMemory.load(); }

    // The map's kind is looked at here, once per thread.
    void Work(Scratch& scratch) {
        if (m_request.map.Kind() == MapKind::Logistic) {
            LogisticIteration iteration;
            WorkWith(iteration, scratch);
        } else {
            MapIteration iteration(m_request.map);
            WorkWith(iteration, scratch);
        }
    }

  private:
    template <class Iteration>
    void WorkWith(Iteration& iteration, Scratch& scratch) {
        OrbitLanes lanes;
        OrbitBinner binner(m_request.view, m_request.height);
        for (int block = m_next.fetch_add(1); block < m_blocks && !m_stopped.load();
             block = m_next.fetch_add(1)) {
            const int first = block * kOrbitLanes;
            BlockOutput out;
            out.used = std::min(kOrbitLanes, m_request.width - first);
            out.counts =
                m_diagram.counts.data() + static_cast<std::size_t>(first) * m_request.height;
            out.binner = &binner;
            out.lyapunov = m_diagram.lyapunov.data() + first;
            out.lyapunovError = m_diagram.lyapunovError.data() + first;
            out.period = m_diagram.period.data() + first;
            out.escape = m_diagram.escape.data() + first;
            for (int lane = 0; lane < kOrbitLanes; ++lane) {
                const int column = first + std::min(lane, out.used - 1);
                lanes.r[lane] = OrbitColumnR(m_request.view, m_request.width, column);
            }
            if (!RunBlock(iteration, lanes, m_request.x0, m_request.transient, m_request.plotted,
                          scratch, out, m_stop, m_progress)) {
                m_stopped.store(true);
            }
        }
    }

    const OrbitRequest& m_request;
    OrbitDiagram& m_diagram;
    const compat::stop_token& m_stop;
    const OrbitProgress& m_progress;
    const int m_blocks;
    std::atomic<int> m_next{0};
    std::atomic<bool> m_stopped{false};
    std::atomic<bool> m_outOfMemory{false};
};

}  // namespace

bool IsValidOrbitRequest(const OrbitRequest& request) {
    return IsOrbitViewPrecise(request.view, request.width, request.height,
                              OrbitMapDomain(request.map)) &&
           std::int64_t{request.width} * request.height <= kOrbitMaxCounts &&
           request.transient >= 0 && request.transient <= kOrbitMaxIterations &&
           request.plotted >= 1 && request.plotted <= kOrbitMaxIterations;
}

std::optional<OrbitDiagram> ComputeOrbitDiagram(const OrbitRequest& request,
                                                compat::stop_token stop, int threads,
                                                const OrbitProgress& progress) {
    if (!IsValidOrbitRequest(request) || stop.stop_requested()) {
        return std::nullopt;
    }
    OrbitDiagram diagram;
    diagram.request = request;
    diagram.counts.assign(static_cast<std::size_t>(request.width) * request.height, 0);
    diagram.lyapunov.assign(request.width, 0);
    diagram.lyapunovError.assign(request.width, 0);
    diagram.period.assign(request.width, 0);
    diagram.escape.assign(request.width, -1);

    BlockQueue queue(request, diagram, stop, progress);
    const int workers = std::clamp(threads <= 0 ? MaxThreads() : threads, 1,
                                   std::min(queue.Blocks(), MaxThreads() * 4));
    std::vector<Scratch> scratch(workers);
    {
        std::vector<compat::jthread> helpers;
        helpers.reserve(workers);
        for (int worker = 1; worker < workers; ++worker) {
            try {
                helpers.emplace_back([&queue, &scratch, worker] {
                    // Nothing may leave a thread: an exception there ends the
                    // program.
                    try {
                        queue.Work(scratch[worker]);
                    } catch (const std::bad_alloc&) {
                        queue.FailOutOfMemory();
                    }
                });
            } catch (const std::system_error&) {
                break;  // fewer threads: the ones running share the blocks
            }
        }
        try {
            queue.Work(scratch[0]);
        } catch (const std::bad_alloc&) {
            queue.FailOutOfMemory();  // after the helpers have stopped
        }
    }  // joins the helpers
    if (queue.OutOfMemory()) {
        throw std::bad_alloc();
    }
    if (queue.Stopped()) {
        return std::nullopt;
    }
    return diagram;
}

namespace {

template <class Iteration>
void TraceBlocks(Iteration& iteration, std::span<const double> r, double x0, int transient,
                 int plotted, std::vector<OrbitColumnTrace>& traces) {
    Scratch scratch;
    for (std::size_t first = 0; first < r.size(); first += kOrbitLanes) {
        const int used = static_cast<int>(std::min<std::size_t>(kOrbitLanes, r.size() - first));
        OrbitLanes lanes;
        std::vector<double> values[kOrbitLanes];
        double lyapunov[kOrbitLanes];
        double lyapunovError[kOrbitLanes];
        int period[kOrbitLanes];
        int escape[kOrbitLanes];
        for (int lane = 0; lane < kOrbitLanes; ++lane) {
            lanes.r[lane] = r[first + std::min(lane, used - 1)];
        }
        BlockOutput out;
        out.used = used;
        out.lyapunov = lyapunov;
        out.lyapunovError = lyapunovError;
        out.period = period;
        out.escape = escape;
        out.traces = values;
        RunBlock(iteration, lanes, x0, transient, plotted, scratch, out, compat::stop_token{}, {});
        for (int lane = 0; lane < used; ++lane) {
            OrbitColumnTrace& trace = traces[first + lane];
            trace.r = lanes.r[lane];
            trace.values = std::move(values[lane]);
            trace.lyapunov = lyapunov[lane];
            trace.lyapunovError = lyapunovError[lane];
            trace.period = period[lane];
            trace.escape = escape[lane];
        }
    }
}

}  // namespace

std::vector<OrbitColumnTrace> TraceOrbitColumns(std::span<const double> r, double x0, int transient,
                                                int plotted, const UnimodalMap& map) {
    std::vector<OrbitColumnTrace> traces(r.size());
    if (transient < 0 || transient > kOrbitMaxIterations || plotted < 1 ||
        plotted > kOrbitMaxIterations) {
        return {};
    }
    if (map.Kind() == MapKind::Logistic) {
        LogisticIteration iteration;
        TraceBlocks(iteration, r, x0, transient, plotted, traces);
    } else {
        MapIteration iteration(map);
        TraceBlocks(iteration, r, x0, transient, plotted, traces);
    }
    return traces;
}

}  // namespace tarvel
