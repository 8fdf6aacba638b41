#pragma once
// λ in the digits it has. λ from a finite orbit is an estimate: it is shown
// down to the decimal whose unit still covers its standard error, so the last
// digit shown is uncertain by about one. A settled cycle's λ is exact up to
// rounding and keeps every decimal.

#include <string>

namespace tarvel {

// The most decimals λ is ever shown with.
inline constexpr int kLyapunovMaxDecimals = 4;

// The decimals of λ: kLyapunovMaxDecimals for a cycle (period > 0);
// otherwise the most, up to that, whose unit 10^-d is at least
// `standardError`: 0 when the error is 1 or more, or not a number.
int LyapunovDecimals(double standardError, int period);

// λ in those decimals, e.g. "0.69" or "-0.9163"; "-inf" and "nan" as they
// are, and never "-0".
std::string LyapunovText(double lyapunov, double standardError, int period);

}  // namespace tarvel
