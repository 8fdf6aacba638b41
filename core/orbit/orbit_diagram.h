#pragma once
// The orbit (bifurcation) diagram's computation: for every pixel column, the
// sequence of the column's r from x(0), a transient discarded, then each
// plotted value counted in its pixel, with the column's Lyapunov exponent and
// period. Columns run kOrbitLanes at a time, the blocks shared out over
// threads; a stop request ends the computation with nothing.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "orbit_view.h"
#include "std_compat.h"
#include "unimodal_map.h"

namespace tarvel {

// The most transient or plotted iterations a request may ask for.
inline constexpr int kOrbitMaxIterations = 1 << 24;
// The most pixels a request may ask for: their counts take at most 256 MB.
inline constexpr std::int64_t kOrbitMaxCounts = std::int64_t{1} << 26;

struct OrbitRequest {
    OrbitView view;
    int width = 0;
    int height = 0;
    double x0 = 0.9;
    int transient = 1000;
    int plotted = 1000;
    // The logistic map takes its own path, the same bits as IterateLogisticMap.
    UnimodalMap map = LogisticMap();
    friend bool operator==(const OrbitRequest&, const OrbitRequest&) = default;
};

// A view inside the map's domain (OrbitMapDomain) precise at the request's
// size (IsOrbitViewPrecise: 1..kOrbitMaxPixels each way), at most
// kOrbitMaxCounts pixels, 0..kOrbitMaxIterations transient and
// 1..kOrbitMaxIterations plotted iterations. Any x0 is allowed: the logistic
// map's sequence clamps it (escaping at step 0), and a NaN x0 plots nothing;
// another map's orbit escapes at step 0 from outside its interval or NaN.
bool IsValidOrbitRequest(const OrbitRequest& request);

struct OrbitDiagram {
    OrbitRequest request;
    // Visits per pixel, column by column: counts[column * height + row], row 0
    // at the top (x = xMax). A count never exceeds `plotted`.
    std::vector<std::uint32_t> counts;
    // Per column: lambda (-infinity when a factor was zero; NaN for a NaN x0)
    // and the period: 1..kOrbitMaxPeriod, or a stable cycle longer than that
    // up to kOrbitLongestCycle; 0 when none was found, chaotic (lambda > 0) or
    // not settled (lambda <= 0). Lambda is the mean over the plotted values,
    // and for a column with a period the mean over one period of its cycle,
    // which is exact.
    std::vector<double> lyapunov;
    // Per column: the standard error of lambda (see OrbitLyapunov); 0 for a
    // column with a period, NaN where it is not known.
    std::vector<double> lyapunovError;
    std::vector<int> period;
    // Per column: the step n (x(0) is step 0) at which the orbit left [0, 1],
    // or -1 when it never did. The iteration clamps such a value, and above
    // r = 4 the orbit then sticks at 0: the counts show that, but the column
    // has no lambda (NaN) and no period (0). For another map: the step at
    // which the orbit left the map's interval or became NaN or infinite
    // (OrbitMapLanes); nothing of it is counted from there on.
    std::vector<int> escape;

    std::uint32_t Count(int column, int row) const {
        return counts[static_cast<std::size_t>(column) * request.height + row];
    }
};

// Called on the working threads, possibly at once on several, after each
// slice of work between two looks at the stop token; so tests can stop a
// computation that has begun.
using OrbitProgress = std::function<void()>;

// The diagram of `request` on `threads` threads (0: one per core). Nothing
// when the request is invalid or `stop` was requested before the end; the
// threads look at `stop` every few thousand values per column block. Throws
// std::bad_alloc, on the calling thread, when memory runs out on any of them.
std::optional<OrbitDiagram> ComputeOrbitDiagram(const OrbitRequest& request,
                                                compat::stop_token stop = {}, int threads = 0,
                                                const OrbitProgress& progress = {});

// One column's plotted values with its lambda and period, computed by the same
// lanes as the diagram (the given r run side by side in lock-step), of the
// given map.
struct OrbitColumnTrace {
    double r = 0;
    std::vector<double> values;
    double lyapunov = 0;
    double lyapunovError = 0;
    int period = 0;
    int escape = -1;
};
// One trace per r; empty when the counts are out of range.
std::vector<OrbitColumnTrace> TraceOrbitColumns(std::span<const double> r, double x0, int transient,
                                                int plotted,
                                                const UnimodalMap& map = LogisticMap());

}  // namespace tarvel
