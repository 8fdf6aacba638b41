#pragma once
// The limit of a converging sequence with its error, as the cascade reports
// R_inf, delta and alpha: the Aitken extrapolation (cascade_estimates.h)
// whose neighbours agree best. The extrapolations converge much faster than
// the sequence, so the next ones judge it; its error is twice its larger
// distance from them, as it is picked as the best of several, and a
// neighbour that agrees with it by chance would otherwise make it look better
// than it is. Neighbours that agree to the last bit would make the error 0
// and the value look exact: the error is at least `least`, the rounding
// error of the terms it comes from.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

#include "cascade_estimates.h"

namespace tarvel {

inline constexpr std::size_t kCascadeLimitReach = 1;
inline constexpr int kCascadeLimitErrorFactor = 2;

template <class Real>
std::optional<Estimate<Real>> CascadeLimit(const std::vector<Real>& sequence, Real least) {
    std::optional<Estimate<Real>> best =
        BestEstimate(NeighbourEstimates(AitkenExtrapolation(sequence), kCascadeLimitReach));
    if (best) {
        best->error = std::max(best->error * kCascadeLimitErrorFactor, least);
    }
    return best;
}

}  // namespace tarvel
