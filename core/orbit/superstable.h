#pragma once
// The superstable parameters of the period-doubling cascade of
// x -> r * x * (1 - x): R_n is the r at which x = 1/2 lies on a cycle of period
// 2^n, that is f^(2^n)(1/2) = 1/2. R_0 = 2 and R_1 = 1 + sqrt(5) are exact to
// the last bit; each later one is the root of g(r) = f^(2^n)(1/2) - 1/2 found
// by Newton's method from R_{n-1} + (R_{n-1} - R_{n-2}) / 4.669, with g'(r)
// carried along the 2^n steps.
//
// Where the sequence stops: the 2^n rounded steps of the map make g noisy, so
// that a Newton root lands hundreds of units in the last place (ulps) off in
// double and in long double alike (some 250 at n = 16, 900 at n = 21; tens
// after the averaging below), while the gap R_n - R_{n-1} shrinks by 4.67 per
// step. R_n is computed only while the gap it should leave is at least
// kSuperstableMinGapUlps (2^17) ulps of R_{n-1}, so that every gap keeps
// three or more right digits and Newton cannot slip to the root of a shorter
// cycle (in double it does at n = 19). In double that is R_16 (the gap
// R_16 - R_15 is 1.1e-10, 250000 ulps; R_17's would be 54000); in x86-64's
// 80-bit long double it is R_21 (gap 5.0e-14, 230000 ulps). Newton that still
// fails (a result outside (R_{n-1}, R_{n-1} + (R_{n-1} - R_{n-2}) / 2), or not
// finite) ends the sequence there too.

#include <vector>

namespace tarvel {

inline constexpr double kSuperstableMinGapUlps = 131072.0;  // 2^17
// The start of each Newton search: a rough Feigenbaum delta.
inline constexpr double kSuperstableGuessDelta = 4.669;

// The superstable parameters with an estimate of each one's rounding error.
// Once Newton's corrections stop shrinking, a step from each of 16
// neighbouring r lands off the root by the rounding noise of g there, which
// differs from one r to the next: R_n is their mean, and its error three
// standard errors of that mean plus one ulp.
template <class Real>
struct Superstable {
    std::vector<Real> r;
    std::vector<Real> error;
};

// R_0 ... R_{count-1}, or fewer where precision runs out (see above); empty
// for count <= 0. Instantiated for double and long double.
template <class Real>
Superstable<Real> FindSuperstable(int count);

std::vector<double> SuperstableParameters(int count);
// The same in long double, wider than double on x86-64 Linux (64 bits of
// mantissa); where long double is double, the same values as above.
std::vector<long double> SuperstableParametersLong(int count);

// d_n = f^(2^(n-1))(1/2) - 1/2 at r: at r = R_n, the distance from 1/2 to the
// cycle point nearest it. For n >= 1; NaN otherwise.
template <class Real>
Real CycleOffset(Real r, int n);

// One step of the map, written once so that double and long double round the
// same operations.
template <class Real>
inline Real LogisticStep(Real r, Real x) {
    return r * x * (Real(1) - x);
}

}  // namespace tarvel
