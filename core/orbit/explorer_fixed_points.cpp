#include "explorer_fixed_points.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "explorer_state.h"

namespace tarvel {
namespace {

// Grid points per hump of f^k at r = 4.
constexpr int kSamplesPerHump = 32;
constexpr int kBisections = 80;
// A turn of f^k(x) - x this near zero touches the diagonal: rounding alone
// decides there whether the curve crosses twice or misses by a hair.
constexpr double kTouching = 1e-13;
constexpr double kNeutral = 1e-6;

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

// A root of `value` between lo and hi, where it changes sign (valueLo is its
// value at lo), by bisection down to adjacent doubles.
template <class Value>
double Bisect(double lo, double hi, double valueLo, const Value& value) {
    for (int i = 0; i < kBisections; ++i) {
        const double mid = lo + (hi - lo) / 2;
        if (mid <= lo || mid >= hi) {
            break;
        }
        const double valueMid = value(mid);
        if (valueMid == 0) {
            return mid;
        }
        if ((valueMid < 0) == (valueLo < 0)) {
            lo = mid;
            valueLo = valueMid;
        } else {
            hi = mid;
        }
    }
    return lo + (hi - lo) / 2;
}

// f^k(x) and its derivative, in one pass over the orbit.
struct Sample {
    double value = 0;
    double multiplier = 1;
};

Sample SampleAt(double x, double r, int k) {
    Sample sample;
    x = Clamp01(x);
    for (int i = 0; i < k; ++i) {
        sample.multiplier *= r * (1 - 2 * x);
        // The program's grouping (logistic_map.cpp): (x * r) * (1 - x).
        const double scaled = x * r;
        x = Clamp01(scaled * (1 - x));
    }
    sample.value = x;
    return sample;
}

bool SignsDiffer(double a, double b) {
    return a != 0 && b != 0 && (a < 0) != (b < 0);
}

struct Found {
    double x = 0;
    double gap = 0;  // |f^k(x) - x|
    bool tangent = false;
};

// Points nearer than this are one: the two roots a tangency splits into
// within rounding, and the tangency itself.
constexpr double kSamePoint = 1e-7;

// One of each cluster of points within kSamePoint: a tangent point stands for
// the pair it splits into, otherwise the smallest gap wins.
std::vector<Found> Merged(std::vector<Found> found) {
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.x < b.x; });
    std::vector<Found> merged;
    for (const Found& point : found) {
        if (merged.empty() || point.x - merged.back().x >= kSamePoint) {
            merged.push_back(point);
            continue;
        }
        Found& kept = merged.back();
        if ((point.tangent && !kept.tangent) ||
            (point.tangent == kept.tangent && point.gap < kept.gap)) {
            kept = point;
        }
    }
    return merged;
}

}  // namespace

double IterateMapPower(double x, double r, int k) {
    return SampleAt(x, r, k).value;
}

double IterateMultiplier(double x, double r, int k) {
    return SampleAt(x, r, k).multiplier;
}

bool ExplorerFixedPoint::Stable() const {
    return std::abs(multiplier) < 1;
}

bool ExplorerFixedPoint::Neutral() const {
    return std::abs(std::abs(multiplier) - 1) <= kNeutral;
}

std::vector<ExplorerFixedPoint> FixedPointsOfIterate(double r, int k) {
    std::vector<ExplorerFixedPoint> points;
    if (k < kExplorerMinK || k > kExplorerMaxK || !std::isfinite(r)) {
        return points;
    }
    const auto gap = [r, k](double x) { return Gap(x, r, k); };
    // The slope of f^k(x) - x: its sign changes where the gap turns.
    const auto slope = [r, k](double x) { return IterateMultiplier(x, r, k) - 1; };
    std::vector<Found> found;
    // A root in [lo, hi] where the gap changes sign.
    const auto crossing = [&](double lo, double hi, double gapLo, double gapHi) {
        if (SignsDiffer(gapLo, gapHi)) {
            const double root = Bisect(lo, hi, gapLo, gap);
            found.push_back({root, std::abs(gap(root)), false});
        }
    };

    const int count = kSamplesPerHump << k;
    // The gap f^k(x) - x and its slope at a grid point.
    struct Point {
        double gap;
        double slope;
    };
    const auto pointAt = [r, k](double x) {
        const Sample sample = SampleAt(x, r, k);
        return Point{sample.value - x, sample.multiplier - 1};
    };
    double x = GridPoint(0, count);
    Point at = pointAt(x);
    for (int i = 0; i <= count; ++i) {
        if (at.gap == 0) {
            found.push_back({x, 0, false});
        }
        if (i == count) {
            break;
        }
        const double next = GridPoint(i + 1, count);
        const Point atNext = pointAt(next);
        // A turn inside can only bring the gap to zero where it turns back
        // towards it: a minimum above the diagonal or a maximum below it.
        const bool minimum = at.slope < 0 && atNext.slope >= 0;
        const bool maximum = at.slope > 0 && atNext.slope <= 0;
        if ((minimum && at.gap >= 0 && atNext.gap >= 0) ||
            (maximum && at.gap <= 0 && atNext.gap <= 0)) {
            // A root on either side of the turn, or, where the curve only
            // touches the diagonal, the turn itself.
            const double turn = atNext.slope == 0 ? next : Bisect(x, next, at.slope, slope);
            const double gapTurn = gap(turn);
            crossing(x, turn, at.gap, gapTurn);
            crossing(turn, next, gapTurn, atNext.gap);
            if (std::abs(gapTurn) <= kTouching) {
                found.push_back({turn, std::abs(gapTurn), true});
            }
        } else {
            crossing(x, next, at.gap, atNext.gap);
        }
        x = next;
        at = atNext;
    }
    for (const Found& point : Merged(std::move(found))) {
        points.push_back({point.x, IterateMultiplier(point.x, r, k)});
    }
    return points;
}

}  // namespace tarvel
