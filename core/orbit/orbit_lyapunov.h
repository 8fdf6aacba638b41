#pragma once
// The Lyapunov exponent of each lane, lambda = average of ln|r (1 - 2x)| over
// the plotted values, without a logarithm per value: each lane keeps the
// running product of the factors as a mantissa in [1, 2) and a sum of powers
// of two, and takes one logarithm at the end.
//
// Lambda from a finite orbit is an estimate. Its standard error comes from
// batch means: the values are cut into kOrbitLyapunovBatches batches of
// (nearly) equal length, one logarithm per lane at each cut, and the spread of
// the batches' means over the root of their number estimates the error.

#include <cstdint>

#include "lyapunov_batches.h"
#include "orbit_lanes.h"

namespace tarvel {

class OrbitLyapunov {
  public:
    // `plannedSteps`: the values the caller will add in all, which sets the
    // batches' cuts; 0 (or fewer than two values) gives no standard error.
    explicit OrbitLyapunov(std::int64_t plannedSteps = 0);

    // Adds the factors of `steps` recorded values, laid out as
    // RecordOrbitLanes stores them, for lanes of the given r.
    void Add(const double* r, const double* values, int steps);

    // The lane's exponent over the values added so far. A zero factor (a value
    // of exactly 0.5, as at r = 2 or at a superstable cycle) gives -infinity,
    // as does a running product that falls below the smallest normal double,
    // which takes a factor under 2^-1021, so an r near 1e-308. NaN when no
    // value was added.
    double Exponent(int lane) const;

    // The standard error of Exponent(lane) from the batch means, once every
    // planned value was added; NaN before that, without two batches, or for a
    // lane whose exponent is not finite.
    double StandardError(int lane) const;

  private:
    void AddInBatch(const double* r, const double* values, int steps);
    // The sum of the logarithms of the lane's factors so far.
    double LogSum(int lane) const;

    alignas(64) double m_mantissa[kOrbitLanes];
    alignas(64) std::int64_t m_exponentFields[kOrbitLanes];
    alignas(64) std::uint64_t m_vanished[kOrbitLanes];
    std::int64_t m_count = 0;
    LyapunovBatches m_batches;
};

// The exponent of a settled cycle: the mean of ln|r (1 - 2x)| over its
// `period` values, `stride` apart from `values`; -infinity when one of them
// is 0.5 (a superstable cycle).
double CycleLyapunov(double r, const double* values, int period, int stride);

}  // namespace tarvel
