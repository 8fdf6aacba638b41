/*
 * Finds where the k-th iterate of a map meets the diagonal by walking a grid over the map's
 * interval from low to high. MapIterate supplies both the gap f^k(x) - x, whose zeros and sign
 * changes mark the points, and the derivative stored as each point's multiplier.
 */
#include "map_fixed_points.h"

#include <cmath>

namespace tarvel {

namespace {

constexpr int kCellsPerHump = 64;
constexpr int kMaxBisections = 200;
constexpr double kSamePointShare = 1e-9;

double Gap(const UnimodalMap& map, double x, double r, int k) {
    return MapIterate(map, x, r, k).value - x;
}

}  // namespace

bool MapFixedPoint::Stable() const {
    return std::abs(multiplier) < 1;
}

MapDual<double> MapIterate(const UnimodalMap& map, double x, double r, int k) {
    MapDual<double> result{x, 1, 0};
    for (int i = 0; i < k; ++i) {
        const MapDual<double> step = map.Evaluate(result.value, r);
        result.dx *= step.dx;
        // The derivative by r of f(g(r), r) is f_x g' + f_r, with g the iterate so far; it starts
        // at 0 because the first x does not depend on r.
        result.dr = step.dx * result.dr + step.dr;
        result.value = step.value;
    }
    return result;
}

std::vector<MapFixedPoint> MapFixedPoints(const UnimodalMap& map, double r, int k) {
    std::vector<MapFixedPoint> points;
    const MapInterval interval = map.XInterval(r);
    if (k < 1 || k > kMapIterateMaxK || !std::isfinite(r) || !std::isfinite(interval.low) ||
        !std::isfinite(interval.high) || !(interval.low < interval.high)) {
        return points;
    }
    const double width = interval.high - interval.low;
    // The cells double with each further iterate, as the humps do: 128 for k = 1, 16384 for k = 8.
    const int cells = kCellsPerHump << k;
    const auto gridPoint = [&](int i) {
        return i == cells ? interval.high : interval.low + width * i / cells;
    };
    const auto add = [&](double x) {
        if (!points.empty() && x - points.back().x < kSamePointShare * width) {
            return;
        }
        points.push_back({x, MapIterate(map, x, r, k).dx});
    };
    double x = gridPoint(0);
    double gap = Gap(map, x, r, k);
    for (int i = 0; i <= cells; ++i) {
        if (gap == 0) {
            add(x);
        }
        if (i == cells) {
            break;
        }
        const double next = gridPoint(i + 1);
        const double gapNext = Gap(map, next, r, k);
        // Strict on both sides: a zero at a grid point is added once by the test above, and a NaN
        // gap starts no bisection.
        if ((gap < 0 && gapNext > 0) || (gap > 0 && gapNext < 0)) {
            double lo = x;
            double hi = next;
            double gapLo = gap;
            for (int b = 0; b < kMaxBisections; ++b) {
                const double mid = lo + (hi - lo) / 2;
                // The middle rounds to one of the ends once lo and hi are neighbouring doubles.
                if (!(mid > lo && mid < hi)) {
                    break;
                }
                const double gapMid = Gap(map, mid, r, k);
                if (gapMid == 0) {
                    lo = hi = mid;
                    break;
                }
                if ((gapMid < 0) == (gapLo < 0)) {
                    lo = mid;
                    gapLo = gapMid;
                } else {
                    hi = mid;
                }
            }
            add(lo + (hi - lo) / 2);
        }
        x = next;
        gap = gapNext;
    }
    return points;
}

}  // namespace tarvel
