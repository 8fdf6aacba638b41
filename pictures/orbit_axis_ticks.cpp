#include "orbit_axis_ticks.h"

#include <algorithm>
#include <cmath>

#include "shortest_decimal.h"

namespace tarvel {

namespace {

// Tries 1, 2 and 5 times a power of ten over this many powers: enough to go
// from a step below a pixel to one wider than the whole axis.
constexpr int kMaxStepTries = 3 * 24;
// 2^53: up to here every integer is a double, so k += 1 always advances.
constexpr double kExactInteger = 9007199254740992.0;

// Ticks at the multiples of `step` in lo..hi; empty when there would be more
// than one per pixel or their indices are beyond a double's exact integers.
std::vector<OrbitTick> TicksAt(double lo, double hi, int pixels, double step) {
    const double span = hi - lo;
    // Rounding may put a tick a hair outside the range; a hundredth of a step
    // lets it in, and the offset is clamped to the axis.
    const double slack = step / 100;
    const double first = std::ceil((lo - slack) / step);
    const double last = std::floor((hi + slack) / step);
    if (!(first >= -kExactInteger && last <= kExactInteger && last - first < pixels + 1.0)) {
        return {};
    }
    std::vector<OrbitTick> ticks;
    for (double k = first; k <= last; k += 1) {
        const double value = k * step + 0.0;  // + 0.0: the tick at zero is 0, not -0
        OrbitTick tick;
        tick.value = value;
        tick.offset = std::clamp((value - lo) / span * pixels, 0.0, static_cast<double>(pixels));
        tick.label = ShortestDecimal(value, [&](double read) {
                         return std::abs(read - value) <= slack;
                     }).text;
        ticks.push_back(std::move(tick));
    }
    return ticks;
}

bool LabelsFit(const std::vector<OrbitTick>& ticks, double stepPixels, int gap,
               const std::function<int(const std::string&)>& labelExtent) {
    int widest = 0;
    for (const OrbitTick& tick : ticks) {
        widest = std::max(widest, labelExtent(tick.label));
    }
    return widest + gap <= stepPixels;
}

}  // namespace

std::vector<OrbitTick> OrbitAxisTicks(double lo, double hi, int pixels, int gap,
                                      const std::function<int(const std::string&)>& labelExtent) {
    const double span = hi - lo;
    if (!std::isfinite(lo) || !std::isfinite(hi) || !(span > 0) || pixels < 1) {
        return {};
    }
    // Start from the step that gives a tick every pixel and grow it.
    double decade = std::pow(10.0, std::floor(std::log10(span / pixels)));
    const double multipliers[] = {1, 2, 5};
    for (int attempt = 0; attempt < kMaxStepTries; ++attempt) {
        const double step = decade * multipliers[attempt % 3];
        if (attempt % 3 == 2) {
            decade *= 10;
        }
        const double stepPixels = step / span * pixels;
        if (!(step > 0) || stepPixels < 1 + gap) {
            continue;
        }
        std::vector<OrbitTick> ticks = TicksAt(lo, hi, pixels, step);
        if (LabelsFit(ticks, stepPixels, gap, labelExtent)) {
            return ticks;
        }
    }
    return {};
}

}  // namespace tarvel
