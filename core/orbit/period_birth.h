#pragma once
// Where each period of the cascade of x -> r * x * (1 - x) is born: r_n is
// the r at which the cycle of period p = 2^(n-1) has multiplier -1, so that
// beyond it the cycle of period 2^n takes over (r_1 = 3, r_2 = 1 + sqrt(6),
// r_3 = 3.5440903595519...). These are the values textbooks list; each lies
// between the superstable parameters R_{n-1} and R_n (superstable.h).
//
// r_1 and r_2 are exact to the last bit (3 is; sqrt rounds correctly, and
// 1 + sqrt(6) stays in sqrt(6)'s binade). Each later one is the root (x, r)
// of the two equations f^p(x) - x = 0 and (f^p)'(x) + 1 = 0, found by
// Newton's method from x = 1/2 (the cycle's point nearest it moves little
// from R_{n-1}, where it is 1/2) and r = r_{n-1} + (r_{n-1} - r_{n-2}) / 4.669,
// with the derivatives of f^p and (f^p)' in x and r carried along the p steps.
// Once Newton's corrections stop shrinking, the rounding noise is handled as
// for R_n: r_n is the mean of the Newton steps taken from 32 neighbouring
// points (x and r each moved by the same number of ulps), its error three
// standard errors of that mean plus one ulp.
//
// r_n is computed for n >= 1 as long as R_n is known, and Newton must stay
// between R_{n-1} and R_n: so the sequence ends where R_n's does (its gaps
// are of the same size), or earlier where Newton fails.

#include <vector>

namespace tarvel {

template <class Real>
struct PeriodBirths {
    std::vector<Real> r;  // r_1, r_2, ...: element i is r_{i+1}
    std::vector<Real> error;
};

// r_1 ... r_{N-1} from the superstable parameters R_0 ... R_{N-1}; empty when
// fewer than two are given. Instantiated for double and long double.
template <class Real>
PeriodBirths<Real> FindPeriodBirths(const std::vector<Real>& superstable);

}  // namespace tarvel
