#include "explorer_density.h"

#include <cmath>
#include <numbers>

namespace tarvel {

std::vector<double> VisitDensity(const double* values, int count, int bins) {
    if (bins < 1) {
        return {};
    }
    std::vector<double> density(static_cast<std::size_t>(bins), 0.0);
    long long counted = 0;
    for (int i = 0; i < count; ++i) {
        const double x = values[i];
        // Written so that NaN is left out.
        if (!(x >= 0 && x <= 1)) {
            continue;
        }
        const int bin = x >= 1 ? bins - 1 : static_cast<int>(x * bins);
        density[static_cast<std::size_t>(bin < bins ? bin : bins - 1)] += 1;
        ++counted;
    }
    if (counted > 0) {
        const double scale = static_cast<double>(bins) / static_cast<double>(counted);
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
    const double mass = 2 / std::numbers::pi * (std::asin(std::sqrt(b)) - std::asin(std::sqrt(a)));
    return mass / (b - a);
}

}  // namespace tarvel
