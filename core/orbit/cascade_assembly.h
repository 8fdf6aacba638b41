#pragma once
// The cascade's table put together from its measured terms, by one rule for
// every map: delta_n from each three R_n (and r_n), alpha_n from each two
// d_n, each a value of its own whose error is carried from the errors of the
// terms it is made of (cascade_estimates.h); R_inf, delta and alpha as
// estimates of the limits (cascade_limit.h).

#include <vector>

#include "cascade.h"

namespace tarvel {

// How small the limits' errors may get where their extrapolations agree
// closely.
enum class LimitFloor {
    // As small as the agreement says: the logistic map's long double R_inf
    // is right to some 3e-18, where its least precise R_n is off up to
    // 1.4e-16; that as a floor would hide a right digit.
    Agreement,
    // No smaller than the largest error of R_n for R_inf, and a few ulps for
    // delta and alpha, ratios of differences: extrapolations that agree to
    // the bit never make a limit look exact.
    TermErrors,
};

template <class Real>
struct CascadeTerms {
    std::vector<Estimate<Real>> superstable;  // R_0, R_1, ...
    std::vector<Estimate<Real>> offsets;      // d_1, d_2, ...: d_n at R_n
    std::vector<Estimate<Real>> births;       // r_1, r_2, ...; none where not measured
};

// The rows n = 0 ... while R_n lasts, and the limits. Instantiated for double
// and long double.
template <class Real>
Cascade<Real> AssembleCascade(const CascadeTerms<Real>& terms, LimitFloor floor);

}  // namespace tarvel
