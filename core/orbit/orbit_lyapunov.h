#pragma once
// The Lyapunov exponent of each lane, lambda = average of ln|r (1 - 2x)| over
// the plotted values, without a logarithm per value: each lane keeps the
// running product of the factors as a mantissa in [1, 2) and a sum of powers
// of two, and takes one logarithm at the end.

#include <cstdint>

#include "orbit_lanes.h"

namespace tarvel {

class OrbitLyapunov {
  public:
    OrbitLyapunov();

    // Adds the factors of `steps` recorded values, laid out as
    // RecordOrbitLanes stores them, for lanes of the given r.
    void Add(const double* r, const double* values, int steps);

    // The lane's exponent over the values added so far. A zero factor (a value
    // of exactly 0.5, as at r = 2 or at a superstable cycle) gives -infinity,
    // as does a running product that falls below the smallest normal double,
    // which takes a factor under 2^-1021, so an r near 1e-308. NaN when no
    // value was added.
    double Exponent(int lane) const;

  private:
    alignas(64) double m_mantissa[kOrbitLanes];
    alignas(64) std::int64_t m_exponentFields[kOrbitLanes];
    alignas(64) std::uint64_t m_vanished[kOrbitLanes];
    std::int64_t m_count = 0;
};

}  // namespace tarvel
