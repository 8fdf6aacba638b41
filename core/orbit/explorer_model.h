#pragma once
// One picture's worth of the explorer, computed from its state: the time
// series, the f^k curve and fixed points, the histogram of visited x, and the
// orbit's reading (period and λ as the orbit diagram reads them, or the step
// at which it escapes the map's interval: [0, 1] for the logistic map).

#include <optional>
#include <vector>

#include "explorer_fixed_points.h"
#include "explorer_state.h"
#include "std_compat.h"
#include "unimodal_map.h"

namespace tarvel {

// The histogram counts this many values after this transient, whatever N is.
inline constexpr int kExplorerTransient = 1000;
inline constexpr int kExplorerVisits = 100000;
// The period and λ come from the same counts the orbit diagram opens with.
inline constexpr int kExplorerReadingTransient = 1000;
inline constexpr int kExplorerReadingPlotted = 1000;
// What a request may ask for in the curve and the histogram.
inline constexpr int kExplorerMaxCurveSamples = 1 << 16;
inline constexpr int kExplorerMaxBins = 4096;

struct ExplorerRequest {
    ExplorerState state;
    // Points of the curve y = f^k(x), evenly spaced over the frame's x range
    // ends included (the window asks for several per device pixel column).
    int curveSamples = 1024;
    int bins = 100;
    // The logistic map takes the program's own iteration (IterateLogisticMap);
    // another map its Value, the curve over its x range, its fixed points
    // from MapFixedPoints, and an escape where an orbit leaves its interval,
    // overflows or gives NaN.
    UnimodalMap map = LogisticMap();
    friend bool operator==(const ExplorerRequest&, const ExplorerRequest&) = default;
};

struct ExplorerFrame {
    ExplorerRequest request;
    // The x the panels span: the cobweb's axes, the series' height and the
    // density's bins (ExplorerXRange); [0, 1] for the logistic map.
    MapInterval xRange{0, 1};
    // x(0) … x(N), bit for bit the values IterateLogisticMap gives. An orbit
    // that escapes stops at its escape step, if that is within N, and holds
    // there the value f(x(n − 1)) outside [0, 1], unclamped: what follows
    // would be the clamp's doing, not the map's.
    std::vector<double> series;
    std::vector<double> curve;
    std::vector<ExplorerFixedPoint> fixedPoints;
    // VisitDensity of the visits after the transient, over the x range;
    // empty for an orbit that escapes.
    std::vector<double> density;
    // The first n at which f(x(n − 1)) lies outside [0, 1], within the
    // values computed; only r above 4 gets one.
    std::optional<int> escapeStep;
    // Of an orbit that does not escape: 0 when no period is found; λ and its
    // standard error (0 for a cycle, whose λ is exact).
    int period = 0;
    double lyapunov = 0;
    double lyapunovError = 0;
};

// The first n in 1..count − 1 at which (values[n − 1] r)(1 − values[n − 1])
// lies outside [0, 1].
std::optional<int> EscapeStep(const double* values, int count, double r);

// Whether the density has a closed form at the request's map and r: the
// logistic map's at r = 4, 1 / (pi sqrt(x (1 - x))), and the tent map's at
// r = 2, uniform; and its value at x (0 outside [0, 1]).
bool HasClosedDensity(const ExplorerRequest& request);
double ClosedDensity(const ExplorerRequest& request, double x);

// The frame of `request` (its counts clamped to their limits); nothing when
// `stop` was requested on the way.
std::optional<ExplorerFrame> ComputeExplorerFrame(const ExplorerRequest& request,
                                                  compat::stop_token stop = {});

}  // namespace tarvel
