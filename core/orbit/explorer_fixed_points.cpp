#include "explorer_fixed_points.h"

#include <cmath>
#include <numbers>

#include "explorer_state.h"

namespace tarvel {
namespace {

// Grid points per hump of f^k at r = 4.
constexpr int kSamplesPerHump = 32;
constexpr int kBisections = 80;

double Clamp01(double x) {
    if (x < 0) {
        return 0;
    }
    if (x > 1) {
        return 1;
    }
    return x;
}

// The grid x = sin²(πt/2) for t evenly spaced: it makes the humps of f^k at
// r = 4 evenly wide, so the narrow ones at the ends get their share.
double GridPoint(int i, int count) {
    const double s = std::sin(std::numbers::pi / 2 * i / count);
    return i == count ? 1.0 : s * s;
}

double Gap(double x, double r, int k) {
    return IterateMapPower(x, r, k) - x;
}

double Bisect(double lo, double hi, double gapLo, double r, int k) {
    for (int i = 0; i < kBisections; ++i) {
        const double mid = lo + (hi - lo) / 2;
        if (mid <= lo || mid >= hi) {
            break;
        }
        const double gapMid = Gap(mid, r, k);
        if (gapMid == 0) {
            return mid;
        }
        if ((gapMid < 0) == (gapLo < 0)) {
            lo = mid;
            gapLo = gapMid;
        } else {
            hi = mid;
        }
    }
    return lo + (hi - lo) / 2;
}

}  // namespace

double IterateMapPower(double x, double r, int k) {
    x = Clamp01(x);
    for (int i = 0; i < k; ++i) {
        // The program's grouping (logistic_map.cpp): (x * r) * (1 - x).
        const double scaled = x * r;
        x = Clamp01(scaled * (1 - x));
    }
    return x;
}

double IterateMultiplier(double x, double r, int k) {
    double product = 1;
    x = Clamp01(x);
    for (int i = 0; i < k; ++i) {
        product *= r * (1 - 2 * x);
        const double scaled = x * r;
        x = Clamp01(scaled * (1 - x));
    }
    return product;
}

bool ExplorerFixedPoint::Stable() const {
    return std::abs(multiplier) < 1;
}

std::vector<ExplorerFixedPoint> FixedPointsOfIterate(double r, int k) {
    std::vector<ExplorerFixedPoint> points;
    if (k < kExplorerMinK || k > kExplorerMaxK || !std::isfinite(r)) {
        return points;
    }
    const int count = kSamplesPerHump << k;
    double x = GridPoint(0, count);
    double gap = Gap(x, r, k);
    for (int i = 0; i <= count; ++i) {
        if (gap == 0) {
            points.push_back({x, IterateMultiplier(x, r, k)});
        }
        if (i == count) {
            break;
        }
        const double next = GridPoint(i + 1, count);
        const double nextGap = Gap(next, r, k);
        if (gap != 0 && nextGap != 0 && (gap < 0) != (nextGap < 0)) {
            const double root = Bisect(x, next, gap, r, k);
            points.push_back({root, IterateMultiplier(root, r, k)});
        }
        x = next;
        gap = nextGap;
    }
    return points;
}

}  // namespace tarvel
