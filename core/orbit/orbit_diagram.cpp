#include "orbit_diagram.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <system_error>
#include <thread>

#include "orbit_binning.h"
#include "orbit_lanes.h"
#include "orbit_lyapunov.h"
#include "orbit_period.h"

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
    int* period = nullptr;
    std::vector<double>* traces = nullptr;  // one per used lane; null: none
};

// Runs one block: false when stopped.
bool RunBlock(OrbitLanes& lanes, double x0, int transient, int plotted, double* scratch,
              const BlockOutput& out, const std::stop_token& stop, const OrbitProgress& progress) {
    StartOrbitLanes(lanes, x0);
    for (int done = 0; done < transient; done += kTransientSlice) {
        if (stop.stop_requested()) {
            return false;
        }
        AdvanceOrbitLanes(lanes, std::min(kTransientSlice, transient - done));
        if (progress) {
            progress();
        }
    }
    OrbitLyapunov lyapunov;
    if (out.counts != nullptr) {
        out.binner->Start(out.counts, out.used);
    }
    int steps = plotted - (plotted - 1) / kChunkSteps * kChunkSteps;
    for (int done = 0; done < plotted; done += steps, steps = kChunkSteps) {
        if (stop.stop_requested()) {
            return false;
        }
        RecordOrbitLanes(lanes, steps, scratch);
        lyapunov.Add(lanes.r, scratch, steps);
        if (out.counts != nullptr) {
            out.binner->Add(scratch, steps);
        }
        if (out.traces != nullptr) {
            for (int lane = 0; lane < out.used; ++lane) {
                for (int step = 0; step < steps; ++step) {
                    out.traces[lane].push_back(scratch[step * kOrbitLanes + lane]);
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
    // The last chunk is still in `scratch`, and `steps` is its length.
    for (int lane = 0; lane < out.used; ++lane) {
        out.lyapunov[lane] =
            std::isnan(x0) ? std::numeric_limits<double>::quiet_NaN() : lyapunov.Exponent(lane);
        out.period[lane] = DetectOrbitPeriod(scratch + lane, steps, kOrbitLanes);
    }
    return true;
}

// The blocks handed out to the threads, and whether one of them stopped.
class BlockQueue {
  public:
    BlockQueue(const OrbitRequest& request, OrbitDiagram& diagram, const std::stop_token& stop,
               const OrbitProgress& progress)
        : m_request(request),
          m_diagram(diagram),
          m_stop(stop),
          m_progress(progress),
          m_blocks((request.width + kOrbitLanes - 1) / kOrbitLanes) {}

    int Blocks() const { return m_blocks; }
    bool Stopped() const { return m_stopped.load(); }

    void Work(std::vector<double>& scratch) {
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
            out.period = m_diagram.period.data() + first;
            for (int lane = 0; lane < kOrbitLanes; ++lane) {
                const int column = first + std::min(lane, out.used - 1);
                lanes.r[lane] = OrbitColumnR(m_request.view, m_request.width, column);
            }
            if (!RunBlock(lanes, m_request.x0, m_request.transient, m_request.plotted,
                          scratch.data(), out, m_stop, m_progress)) {
                m_stopped.store(true);
            }
        }
    }

  private:
    const OrbitRequest& m_request;
    OrbitDiagram& m_diagram;
    const std::stop_token& m_stop;
    const OrbitProgress& m_progress;
    const int m_blocks;
    std::atomic<int> m_next{0};
    std::atomic<bool> m_stopped{false};
};

}  // namespace

bool IsValidOrbitRequest(const OrbitRequest& request) {
    return IsValidOrbitView(request.view) && request.width >= 1 &&
           request.width <= kOrbitMaxPixels && request.height >= 1 &&
           request.height <= kOrbitMaxPixels && request.transient >= 0 &&
           request.transient <= kOrbitMaxIterations && request.plotted >= 1 &&
           request.plotted <= kOrbitMaxIterations;
}

std::optional<OrbitDiagram> ComputeOrbitDiagram(const OrbitRequest& request, std::stop_token stop,
                                                int threads, const OrbitProgress& progress) {
    if (!IsValidOrbitRequest(request) || stop.stop_requested()) {
        return std::nullopt;
    }
    OrbitDiagram diagram;
    diagram.request = request;
    diagram.counts.assign(static_cast<std::size_t>(request.width) * request.height, 0);
    diagram.lyapunov.assign(request.width, 0);
    diagram.period.assign(request.width, 0);

    BlockQueue queue(request, diagram, stop, progress);
    const int workers = std::clamp(threads <= 0 ? MaxThreads() : threads, 1,
                                   std::min(queue.Blocks(), MaxThreads() * 4));
    std::vector<std::vector<double>> scratch(
        workers, std::vector<double>(static_cast<std::size_t>(kChunkSteps) * kOrbitLanes));
    {
        std::vector<std::jthread> helpers;
        for (int worker = 1; worker < workers; ++worker) {
            try {
                helpers.emplace_back([&queue, &scratch, worker] { queue.Work(scratch[worker]); });
            } catch (const std::system_error&) {
                break;  // fewer threads: the ones running share the blocks
            }
        }
        queue.Work(scratch[0]);
    }  // joins the helpers
    if (queue.Stopped()) {
        return std::nullopt;
    }
    return diagram;
}

std::vector<OrbitColumnTrace> TraceOrbitColumns(std::span<const double> r, double x0, int transient,
                                                int plotted) {
    std::vector<OrbitColumnTrace> traces(r.size());
    if (transient < 0 || transient > kOrbitMaxIterations || plotted < 1 ||
        plotted > kOrbitMaxIterations) {
        return {};
    }
    std::vector<double> scratch(static_cast<std::size_t>(kChunkSteps) * kOrbitLanes);
    for (std::size_t first = 0; first < r.size(); first += kOrbitLanes) {
        const int used = static_cast<int>(std::min<std::size_t>(kOrbitLanes, r.size() - first));
        OrbitLanes lanes;
        std::vector<double> values[kOrbitLanes];
        double lyapunov[kOrbitLanes];
        int period[kOrbitLanes];
        for (int lane = 0; lane < kOrbitLanes; ++lane) {
            lanes.r[lane] = r[first + std::min(lane, used - 1)];
        }
        BlockOutput out;
        out.used = used;
        out.lyapunov = lyapunov;
        out.period = period;
        out.traces = values;
        RunBlock(lanes, x0, transient, plotted, scratch.data(), out, std::stop_token{}, {});
        for (int lane = 0; lane < used; ++lane) {
            OrbitColumnTrace& trace = traces[first + lane];
            trace.r = lanes.r[lane];
            trace.values = std::move(values[lane]);
            trace.lyapunov = lyapunov[lane];
            trace.period = period[lane];
        }
    }
    return traces;
}

}  // namespace tarvel
