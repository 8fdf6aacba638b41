#pragma once
// The Lyapunov exponent of each lane of any map, lambda = average of
// ln|f'(x)| over the plotted values, from the slopes OrbitMapLanes records,
// without a logarithm per value: each slope is split into its power of two
// and its mantissa, the powers summed and the mantissas multiplied (kept in
// [1, 2)), and one logarithm taken at the end. Runs of slopes of moderate
// size are multiplied before they are split; a slope may be anything, so a
// run with another is split slope by slope. Its standard error comes from
// batch means, as OrbitLyapunov's (kOrbitLyapunovBatches batches).

#include <cstdint>

#include "lyapunov_batches.h"
#include "orbit_lanes.h"

namespace tarvel {

class OrbitSlopeLyapunov {
  public:
    // `plannedSteps`: the slopes the caller will add in all, which sets the
    // batches' cuts; 0 (or fewer than two slopes) gives no standard error.
    explicit OrbitSlopeLyapunov(std::int64_t plannedSteps = 0);

    // Adds the slopes of `steps` steps, laid out as OrbitMapLanes::Record
    // stores them.
    void Add(const double* slopes, int steps);

    // The lane's exponent over the slopes added so far: NaN when no slope was
    // added or one was NaN; -infinity when one was 0 or below the smallest
    // normal double, +infinity when one was infinite (NaN when both).
    double Exponent(int lane) const;

    // The standard error of Exponent(lane) from the batch means, once every
    // planned slope was added; NaN before that, without two batches, or for a
    // lane whose exponent is not finite.
    double StandardError(int lane) const;

  private:
    void AddInBatch(const double* slopes, int steps);
    bool IsFinite(int lane) const;

    alignas(64) double m_mantissa[kOrbitLanes];
    alignas(64) std::int64_t m_powersOfTwo[kOrbitLanes];
    alignas(64) std::uint64_t m_vanished[kOrbitLanes];
    alignas(64) std::uint64_t m_infinite[kOrbitLanes];
    alignas(64) std::uint64_t m_undefined[kOrbitLanes];
    std::int64_t m_count = 0;
    LyapunovBatches m_batches;
};

// The exponent of a settled cycle of any map: the mean of ln|f'(x)| over its
// `period` slopes, `stride` apart; -infinity when one is 0, +infinity when one
// is infinite, NaN when one is NaN or both of those.
double CycleSlopeLyapunov(const double* slopes, int period, int stride);

}  // namespace tarvel
