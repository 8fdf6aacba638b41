/*
 * Studies a typed formula by sampling it on even grids over the x interval. HighestPoint takes the
 * best finite sample and narrows the bracket between its two neighbours by the sign of the slope.
 * CountHumps samples more finely at several r and keeps the largest count HumpsAt returns. Samples
 * that are not finite are passed over in both searches.
 */
#include "formula_top.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarvel {

namespace {

constexpr int kTopGridCells = 256;
constexpr int kHumpGridCells = 1024;
// The r across the range at which humps are counted, as fractions of it.
constexpr double kHumpProbes[] = {0.25, 0.5, 0.75, 1.0};
constexpr double kFlatFraction = 1e-9;
// Bisection halves the bracket until it meets neighbouring numbers, long
// before this.
constexpr int kMaxBisections = 200;

template <class Real>
Real GridPoint(MapInterval x, int i, int cells) {
    // The last point is the end itself, since low + (high - low) may round to a neighbouring
    // number.
    if (i == cells) {
        return static_cast<Real>(x.high);
    }
    return static_cast<Real>(x.low) + (static_cast<Real>(x.high) - static_cast<Real>(x.low)) *
                                          static_cast<Real>(i) / static_cast<Real>(cells);
}

int HumpsAt(const MapProgram& program, MapInterval x, double r) {
    double values[kHumpGridCells + 1];
    int count = 0;
    double lowest = std::numeric_limits<double>::infinity();
    double highest = -lowest;
    for (int i = 0; i <= kHumpGridCells; ++i) {
        const double value = program.Value(GridPoint<double>(x, i, kHumpGridCells), r);
        if (std::isfinite(value)) {
            // Finite samples are packed together, so those on either side of a gap are compared as
            // neighbours.
            values[count++] = value;
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
        }
    }
    if (count < 3) {
        return 0;
    }
    const double flat = kFlatFraction * (highest - lowest);
    // A zigzag over the samples: a turn counts once f has moved back from its
    // extreme by more than `flat`.
    int humps = 0;
    // 0 until f first moves by more than `flat`, then 1 while rising and -1 while falling. Samples
    // 0, 1, 0 set 1 and then count one hump; a rise that lasts to the end of the interval counts
    // none.
    int direction = 0;
    double extreme = values[0];
    for (int i = 1; i < count; ++i) {
        const double value = values[i];
        if (direction == 0) {
            if (std::abs(value - extreme) > flat) {
                direction = value > extreme ? 1 : -1;
                extreme = value;
            }
        } else if (direction > 0) {
            if (value > extreme) {
                extreme = value;
            } else if (value < extreme - flat) {
                ++humps;
                direction = -1;
                extreme = value;
            }
        } else if (value < extreme) {
            extreme = value;
        } else if (value > extreme + flat) {
            direction = 1;
            extreme = value;
        }
    }
    return humps;
}

}  // namespace

template <class Real>
Real HighestPoint(const MapProgram& program, MapInterval x, Real r) {
    int best = -1;
    Real bestValue = 0;
    for (int i = 0; i <= kTopGridCells; ++i) {
        const Real value = program.Value(GridPoint<Real>(x, i, kTopGridCells), r);
        // `best < 0` admits the first finite value whatever its sign; the strict comparison keeps
        // the leftmost of equal samples.
        if (std::isfinite(value) && (best < 0 || value > bestValue)) {
            best = i;
            bestValue = value;
        }
    }
    if (best < 0) {
        return static_cast<Real>(x.low);
    }
    // A best sample at an end of the grid has one neighbour, so the bracket is a single cell
    // there; otherwise it is two, such as 127/256 to 129/256 of the interval for best = 128.
    Real lo = GridPoint<Real>(x, std::max(best - 1, 0), kTopGridCells);
    Real hi = GridPoint<Real>(x, std::min(best + 1, kTopGridCells), kTopGridCells);
    for (int i = 0; i < kMaxBisections; ++i) {
        const Real mid = lo + (hi - lo) / 2;
        // No number is left strictly between lo and hi once the midpoint rounds to one of them.
        if (!(mid > lo && mid < hi)) {
            break;
        }
        const Real slope = program.Evaluate(mid, r).dx;
        if (slope == 0) {
            return mid;
        }
        bool rising = slope > 0;
        if (!std::isfinite(slope)) {
            // Compare with a point just beyond: the top lies on the higher side.
            const Real beyond = mid + (hi - mid) / 2;
            rising = program.Value(beyond, r) > program.Value(mid, r);
        }
        (rising ? lo : hi) = mid;
    }
    // The better end of the last bracket.
    return program.Value(hi, r) > program.Value(lo, r) ? hi : lo;
}

template double HighestPoint<double>(const MapProgram& program, MapInterval x, double r);
template long double HighestPoint<long double>(const MapProgram& program, MapInterval x,
                                               long double r);

int CountHumps(const MapProgram& program, MapInterval x, MapInterval parameterRange) {
    int most = 0;
    for (const double fraction : kHumpProbes) {
        // For a parameter range of 0 to 4 the probes are r = 1, 2, 3 and 4; the low end itself is
        // not probed.
        const double r = parameterRange.low + (parameterRange.high - parameterRange.low) * fraction;
        most = std::max(most, HumpsAt(program, x, r));
    }
    return most;
}

}  // namespace tarvel
