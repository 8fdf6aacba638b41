/*
 * Computes one explorer frame. The request is brought within its limits first; then one orbit from
 * x(0) supplies both the time series and the density, followed by the curve of the k-th iterate,
 * its fixed points, and last the period and Lyapunov readings. The logistic map and the other maps
 * go through the same stages on separate paths. An orbit that escapes gets no density and no
 * readings, but its curve and fixed points are still computed. The stop token is polled between
 * stages, and a stop gives up the whole frame.
 */
#include "explorer_model.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include "explorer_density.h"
#include "explorer_x_range.h"
#include "logistic_map.h"
#include "map_fixed_points.h"
#include "orbit_diagram.h"
#include "orbit_map_lanes.h"
#include "std_compat.h"

namespace tarvel {

// Applies the map once more to each stored value without clamping, since the stored orbit is
// clamped to [0, 1] and never shows the escape itself. For r = 4.5 and x = 0.5 the next value is
// 2.25 * 0.5 = 1.125, so the step is 1. The negated test counts NaN as an escape too.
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

bool HasClosedDensity(const ExplorerRequest& request) {
    const double r = request.state.r;
    return (request.map.Kind() == MapKind::Logistic && r == 4) ||
           (request.map.Kind() == MapKind::Tent && r == 2);
}

double ClosedDensity(const ExplorerRequest& request, double x) {
    if (request.map.Kind() == MapKind::Tent) {
        return x >= 0 && x <= 1 ? 1.0 : 0.0;
    }
    return LogisticDensityAtFour(x);
}

namespace {

// Another map's orbit: `length` values from x(0) by the map's Value, the
// first outside its interval (with the lanes' slack), infinite or NaN ending
// it; returns the step of that value, if any.
std::optional<int> IterateOtherMap(const UnimodalMap& map, double x0, double r, int length,
                                   std::vector<double>& values) {
    const MapInterval interval = map.XInterval(r);
    // The slack keeps an orbit that rounding pushes just past an end of the interval from counting
    // as escaped.
    const double slack = (interval.high - interval.low) * kOrbitEscapeSlack;
    const auto inside = [&](double x) {
        return x >= interval.low - slack && x <= interval.high + slack;
    };
    values.assign(static_cast<std::size_t>(length), 0.0);
    double x = x0;
    for (int n = 0; n < length; ++n) {
        // Stored before the test, so the escaping value itself is kept. The entries after it stay
        // 0, and the caller must not read them as part of the orbit.
        values[static_cast<std::size_t>(n)] = x;
        if (!inside(x)) {
            return n;
        }
        x = map.Value(x, r);
    }
    return std::nullopt;
}

std::optional<ExplorerFrame> ComputeOtherMapFrame(ExplorerFrame frame, compat::stop_token stop) {
    const ExplorerState& state = frame.request.state;
    const UnimodalMap& map = frame.request.map;
    // Long enough for the series (x(0) to x(n)) as well as for the transient and the visits
    // counted after it.
    const int length = std::max(state.n + 1, kExplorerTransient + kExplorerVisits);
    frame.xRange = ExplorerXRange(map, state.r);
    const double low = frame.xRange.low;
    const double high = frame.xRange.high;
    std::vector<double> values;
    frame.escapeStep = IterateOtherMap(map, state.x0, state.r, length, values);
    // An x(0) outside the interval escapes at step 0; the series shows it.
    const int last = frame.escapeStep ? std::min(*frame.escapeStep, state.n) : state.n;
    // An escape at step 3 with n = 100 leaves 4 values, the last one outside the interval.
    frame.series.assign(values.begin(), values.begin() + last + 1);
    if (!frame.escapeStep) {
        frame.density = VisitDensity(values.data() + kExplorerTransient, kExplorerVisits,
                                     frame.request.bins, low, high);
    }
    if (stop.stop_requested()) {
        return std::nullopt;
    }

    const int samples = frame.request.curveSamples;
    frame.curve.resize(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i) {
        // Dividing by samples - 1 puts the first sample on `low` and the last on `high`; the
        // request's lower limit of 2 samples keeps the divisor from being 0.
        const double x = low + (high - low) * (static_cast<double>(i) / (samples - 1));
        frame.curve[static_cast<std::size_t>(i)] = MapIterate(map, x, state.r, state.k).value;
    }
    for (const MapFixedPoint& point : MapFixedPoints(map, state.r, state.k)) {
        frame.fixedPoints.push_back({point.x, point.multiplier});
    }
    if (stop.stop_requested()) {
        return std::nullopt;
    }

    // The readings come from a separate trace of a single column, with its own transient. After an
    // escape they keep their defaults.
    if (!frame.escapeStep) {
        const double r[] = {state.r};
        const auto traces =
            TraceOrbitColumns(std::span<const double>(r), state.x0, kExplorerReadingTransient,
                              kExplorerReadingPlotted, map);
        if (!traces.empty()) {
            frame.period = traces.front().period;
            frame.lyapunov = traces.front().lyapunov;
            frame.lyapunovError = traces.front().lyapunovError;
        }
    }
    return frame;
}

}  // namespace

std::optional<ExplorerFrame> ComputeExplorerFrame(const ExplorerRequest& request,
                                                  compat::stop_token stop) {
    ExplorerFrame frame;
    frame.request = request;
    // A reference into the frame, so the stages below and the returned request both see the
    // limited values.
    ExplorerState& state = frame.request.state;
    state = WithinLimits(state);
    frame.request.curveSamples = std::clamp(request.curveSamples, 2, kExplorerMaxCurveSamples);
    frame.request.bins = std::clamp(request.bins, 1, kExplorerMaxBins);
    // Must come after the limits are applied, as the other path relies on them and does not repeat
    // them.
    if (request.map.Kind() != MapKind::Logistic) {
        return ComputeOtherMapFrame(std::move(frame), stop);
    }

    // One sequence serves the series and the histogram: the series is its
    // beginning, so both are the program's own iteration from x(0).
    const int length = std::max(state.n + 1, kExplorerTransient + kExplorerVisits);
    std::vector<double> values(static_cast<std::size_t>(length));
    IterateLogisticMap(state.x0, state.r, length, values.data());
    // The map's peak is r / 4, which passes 1 only for r above 4.
    if (state.r > 4) {
        frame.escapeStep = EscapeStep(values.data(), length, state.r);
    }
    // An escape after step n leaves the series whole but still rules out the density and the
    // readings below.
    if (frame.escapeStep && *frame.escapeStep <= state.n) {
        const int escape = *frame.escapeStep;
        frame.series.assign(values.begin(), values.begin() + escape + 1);
        const double last = values[static_cast<std::size_t>(escape - 1)];
        // Replaces the clamped last value with the one that really left [0, 1], so the series ends
        // at 1.125 rather than 1 in the case r = 4.5, x(0) = 0.5. EscapeStep returns at least 1,
        // so the index escape - 1 is valid.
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
        // Five samples fall on 0, 0.25, 0.5, 0.75 and 1.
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
