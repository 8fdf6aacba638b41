/*
 * Both searches try candidate periods from the shortest up and return the first at which the
 * newest values repeat within the tolerance, so a cycle is reported at its shortest matching
 * period. The shorter search compares across its whole window, the longer one only across the last
 * period's worth of values.
 */
#include "orbit_period.h"

#include <algorithm>
#include <cmath>

namespace tarvel {

int DetectOrbitPeriod(const double* values, int count, int stride, double tolerance) {
    if (count < 2 || stride < 1) {
        return 0;
    }
    const int first = std::max(0, count - kOrbitPeriodWindow);
    const int window = count - first;
    // With 10 values, period 5 is still tried, on five comparisons, and period 6 is not.
    for (int period = 1; period <= std::min(kOrbitMaxPeriod, window / 2); ++period) {
        bool repeats = true;
        for (int i = count - 1; i >= first + period && repeats; --i) {
            const double difference = values[i * stride] - values[(i - period) * stride];
            // Written so that NaN fails.
            repeats = std::abs(difference) <= tolerance;
        }
        if (repeats) {
            return period;
        }
    }
    return 0;
}

int DetectLongOrbitCycle(const double* values, int count) {
    for (int period = kOrbitMaxPeriod + 1; period <= std::min(kOrbitLongestCycle, count / 2);
         ++period) {
        bool repeats = true;
        // From the newest value back: a p that does not repeat mostly fails
        // at the first comparison.
        for (int i = count - 1; i >= count - period && repeats; --i) {
            repeats = std::abs(values[i] - values[i - period]) <= kOrbitPeriodTolerance;
        }
        if (repeats) {
            return period;
        }
    }
    return 0;
}

}  // namespace tarvel
