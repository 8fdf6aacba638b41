#pragma once
// The invariant density: a histogram of the visited x, and at r = 4 its
// closed form 1 / (π √(x (1 - x))).

#include <vector>

namespace tarvel {

// The histogram of `count` values over `bins` equal bins of [0, 1], as a
// density: each bin's share of the values divided by its width, so that the
// bins' areas add up to 1. A value of exactly 1 falls into the last bin;
// values outside [0, 1] and NaN are not counted. All zeros when nothing is
// counted; empty for bins < 1.
std::vector<double> VisitDensity(const double* values, int count, int bins);
// The same over `bins` equal bins of [low, high] (low < high), a density per
// unit of x: the bins' areas add up to 1 again. Over [0, 1] it is the above,
// bit for bit.
std::vector<double> VisitDensity(const double* values, int count, int bins, double low,
                                 double high);

// The density of the orbits at r = 4 at x (infinite at 0 and 1; 0 outside).
double LogisticDensityAtFour(double x);

// Its mean over [a, b] (0 <= a < b <= 1): (2/π)(asin √b − asin √a) / (b − a).
double LogisticBinDensityAtFour(double a, double b);

}  // namespace tarvel
