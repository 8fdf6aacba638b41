#pragma once
// The period-doubling cascade measured: from the superstable parameters R_n
// (superstable.h) and the points r_n where each period is born
// (period_birth.h), the ratios delta_n and alpha_n, and Feigenbaum's delta and
// alpha and the onset of chaos R_inf as their limits, each value with an error
// that says how many of its digits are right.
//
//   delta_n = (R_{n-1} - R_{n-2}) / (R_n - R_{n-1})      (n >= 2)
//   delta_n of r_n likewise from r_{n-2}, r_{n-1}, r_n    (n >= 3)
//   alpha_n = d_n / d_{n+1},  d_n = f^(2^(n-1))(1/2) - 1/2 at R_n  (n >= 1)
//
// R_n's and r_n's errors are their rounding noise as estimated where they are
// found, each raised to the largest among its neighbours' (the noise grows
// along the sequence, and one estimate alone may happen to be small). delta_n
// and alpha_n are values of their own, not guesses at their limits: their
// errors are those of the R_n (or r_n) they come from, carried through to
// first order. d_n's error is its change over R_n's error plus the noise of
// the steps from 1/2, which is no larger than what R_n's error allows
// f^(2^n)(1/2) - 1/2. The limits are Aitken's extrapolations of the three
// sequences, each the one whose neighbours agree best.

#include <optional>
#include <vector>

#include "cascade_estimates.h"

namespace tarvel {

// Published values, for comparison beside the measured ones.
inline constexpr long double kPublishedRInfinity = 3.569945671870944901842005151386L;
inline constexpr long double kPublishedDelta = 4.669201609102990671853203820466L;
inline constexpr long double kPublishedAlpha = -2.502907875095892822283902873218L;
// Where the period-3 window opens: 1 + sqrt(8).
inline constexpr double kPeriodThreeOnset = 3.8284271247461900976;

template <class Real>
struct CascadeRow {
    int n = 0;
    long long period = 1;  // 2^n
    Estimate<Real> r;      // R_n and its rounding error
    std::optional<Estimate<Real>> delta;
    std::optional<Estimate<Real>> alpha;
    std::optional<Estimate<Real>> birth;       // r_n, for n >= 1
    std::optional<Estimate<Real>> birthDelta;  // delta_n of r_n, for n >= 3
};

template <class Real>
struct Cascade {
    std::vector<CascadeRow<Real>> rows;
    // Nothing when there are too few rows to extrapolate from.
    std::optional<Estimate<Real>> rInfinity;
    std::optional<Estimate<Real>> delta;
    std::optional<Estimate<Real>> alpha;
};

// The cascade from R_0 up to R_{count-1}, or as far as precision goes.
// Instantiated for double and long double.
template <class Real>
Cascade<Real> MeasureCascade(int count);

// A measurement in double held as long double, where it is exact: the form
// the tables take.
Cascade<long double> WidenedCascade(const Cascade<double>& cascade);

// The arithmetic of the widest measurement: long double where the hardware
// makes it wider than double (x86's 80-bit format); double elsewhere, both
// where long double is double and where it is a 128-bit format done in
// software (WebAssembly, ARM64 Linux), in which the Newton search's 50
// million steps would take minutes.
struct CascadeArithmetic {
    const char* name;  // "long double" or "double"
    int bits;          // of mantissa
};
CascadeArithmetic WidestCascadeArithmetic();

// The widest measurement this platform offers, in WidestCascadeArithmetic()
// and held as long double (a double's measurement is exact in it). Computed
// once.
const Cascade<long double>& WidestCascade();

}  // namespace tarvel
