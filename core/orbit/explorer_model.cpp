#include "explorer_model.h"

#include <algorithm>
#include <span>

#include "explorer_density.h"
#include "logistic_map.h"
#include "orbit_diagram.h"
#include "std_compat.h"

namespace tarvel {

std::optional<int> EscapeStep(const double* values, int count, double r) {
    for (int n = 1; n < count; ++n) {
        const double x = values[n - 1];
        const double next = (x * r) * (1 - x);
        if (!(next >= 0 && next <= 1)) {
            return n;
        }
    }
    return std::nullopt;
}

std::optional<ExplorerFrame> ComputeExplorerFrame(const ExplorerRequest& request,
                                                  compat::stop_token stop) {
    ExplorerFrame frame;
    frame.request = request;
    ExplorerState& state = frame.request.state;
    state = WithinLimits(state);
    frame.request.curveSamples = std::clamp(request.curveSamples, 2, kExplorerMaxCurveSamples);
    frame.request.bins = std::clamp(request.bins, 1, kExplorerMaxBins);

    // One sequence serves the series and the histogram: the series is its
    // beginning, so both are the program's own iteration from x(0).
    const int length = std::max(state.n + 1, kExplorerTransient + kExplorerVisits);
    std::vector<double> values(static_cast<std::size_t>(length));
    IterateLogisticMap(state.x0, state.r, length, values.data());
    if (state.r > 4) {
        frame.escapeStep = EscapeStep(values.data(), length, state.r);
    }
    if (frame.escapeStep && *frame.escapeStep <= state.n) {
        const int escape = *frame.escapeStep;
        frame.series.assign(values.begin(), values.begin() + escape + 1);
        const double last = values[static_cast<std::size_t>(escape - 1)];
        frame.series.back() = (last * state.r) * (1 - last);
    } else {
        frame.series.assign(values.begin(), values.begin() + state.n + 1);
    }
    if (!frame.escapeStep) {
        frame.density =
            VisitDensity(values.data() + kExplorerTransient, kExplorerVisits, frame.request.bins);
    }
    if (stop.stop_requested()) {
        return std::nullopt;
    }

    const int samples = frame.request.curveSamples;
    frame.curve.resize(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i) {
        const double x = static_cast<double>(i) / (samples - 1);
        frame.curve[static_cast<std::size_t>(i)] = IterateMapPower(x, state.r, state.k);
    }
    frame.fixedPoints = FixedPointsOfIterate(state.r, state.k);
    if (stop.stop_requested()) {
        return std::nullopt;
    }

    if (!frame.escapeStep) {
        const double r[] = {state.r};
        const auto traces = TraceOrbitColumns(std::span<const double>(r), state.x0,
                                              kExplorerReadingTransient, kExplorerReadingPlotted);
        if (!traces.empty()) {
            frame.period = traces.front().period;
            frame.lyapunov = traces.front().lyapunov;
            frame.lyapunovError = traces.front().lyapunovError;
        }
    }
    return frame;
}

}  // namespace tarvel
