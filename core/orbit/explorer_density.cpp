/*
 * Turns a list of visited x into a histogram scaled to unit area, and gives the exact r = 4
 * density at a point and averaged over a bin, so that the two can be compared bin by bin.
 */
#include "explorer_density.h"

#include <cmath>
#include <numbers>

namespace tarvel {

std::vector<double> VisitDensity(const double* values, int count, int bins) {
    return VisitDensity(values, count, bins, 0, 1);
}

std::vector<double> VisitDensity(const double* values, int count, int bins, double low,
                                 double high) {
    // The negated comparison also turns away a NaN bound.
    if (bins < 1 || !(high > low)) {
        return {};
    }
    std::vector<double> density(static_cast<std::size_t>(bins), 0.0);
    const double width = high - low;
    long long counted = 0;
    for (int i = 0; i < count; ++i) {
        const double x = values[i];
        // Written so that NaN is left out.
        if (!(x >= low && x <= high)) {
            continue;
        }
        // Over [0, 1] the offset and the division are exact: x * bins.
        const int bin = x >= high ? bins - 1 : static_cast<int>((x - low) / width * bins);
        // Rounding can carry an x just below `high` up to index `bins`, so the index is capped.
        density[static_cast<std::size_t>(bin < bins ? bin : bins - 1)] += 1;
        ++counted;
    }
    if (counted > 0) {
        // With 2 bins over [0, 1] and counts 3 and 1, the scale is 2 / (1 * 4) = 0.5; the
        // densities 1.5 and 0.5 have areas 0.75 and 0.25.
        const double scale = static_cast<double>(bins) / (width * static_cast<double>(counted));
        for (double& d : density) {
            d *= scale;
        }
    }
    return density;
}

double LogisticDensityAtFour(double x) {
    if (!(x >= 0 && x <= 1)) {
        return 0;
    }
    return 1 / (std::numbers::pi * std::sqrt(x * (1 - x)));
}

double LogisticBinDensityAtFour(double a, double b) {
    // The integral of the density, finite even where the density is not: from 0 to 1 it is 2/π *
    // π/2 = 1.
    const double mass = 2 / std::numbers::pi * (std::asin(std::sqrt(b)) - std::asin(std::sqrt(a)));
    return mass / (b - a);
}

}  // namespace tarvel
