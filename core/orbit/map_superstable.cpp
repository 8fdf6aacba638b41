/*
 * Finds the parameters at which a map's critical point returns to itself after 2^n steps, one root
 * for each n in rising order. The first three come from a grid scan with bisection; each later one
 * is predicted from the gaps between the three before it, and Newton's method refines them all.
 * Each search thus depends on the roots already found, and the first failure ends the run with
 * those roots kept. Newton's long iterations poll the stop token and answer a stop with NaN, which
 * the caller then tells apart from a real failure. MapCycleOffset works from a finished root and
 * measures how far the critical point is from itself half a period on.
 */
#include "map_superstable.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

#include "newton_root.h"
#include "superstable.h"

namespace tarvel {

namespace {

// The grid on which R_0, R_1 and R_2 are sought, and how close bisection
// brings Newton's start.
constexpr int kScanCells = 256;
// Only a cap: bisection normally ends sooner, when no number of the type lies between the two
// ends.
constexpr int kMaxBisections = 200;
// Later roots are sought within these factors of the expected gap: far
// enough from R_{n-1}, itself a root of g, that Newton cannot slip to it.
constexpr double kNearestGapFactor = 1.0 / 3.0;
// The prediction may fall short of the true gap by up to this factor before the root leaves the
// window.
constexpr double kFarthestGapFactor = 3.0;
// Also keeps the window under the last gap, as the gaps of a cascade shrink. It is the tighter
// bound when the ratio of gaps is below 3 / 0.9, about 3.33.
constexpr double kFarthestGapShare = 0.9;
// Past 2^62 steps a period no longer fits the step counter.
constexpr int kMaxOffsetLevel = 62;
// How many map steps run between two looks at the stop token.
constexpr std::uint64_t kStepsBetweenStopChecks = std::uint64_t{1} << 12;

// g(r), the critical point's displacement after 2^n steps. It is also zero at the roots of smaller
// n, since a cycle of period 1 or 2 closes after 4 steps too, so a search has to start beyond
// them. It never looks at the stop token; the scan calls it for n up to 2, at most 4 steps.
template <class Real>
Real Gap(const UnimodalMap& map, Real r, int n) {
    const Real top = map.CriticalPoint(r);
    Real x = top;
    const std::uint64_t steps = std::uint64_t{1} << n;
    for (std::uint64_t k = 0; k < steps; ++k) {
        x = map.Value(x, r);
    }
    return x - top;
}

// Newton's corrections g / g' for period 2^n, for each lane's r; NaN (which
// ends Newton's search) once the stop is requested.
template <class Real>
struct Corrections {
    const UnimodalMap& map;
    int n;
    const CascadeControl& control;

    NewtonLanes<Real> operator()(const NewtonLanes<Real>& r) const {
        NewtonLanes<Real> stopped;
        stopped.fill(std::numeric_limits<Real>::quiet_NaN());
        if (control.beforeNewtonStep) {
            // Called before the stop is tested, so a stop requested from within the hook takes
            // effect at once.
            control.beforeNewtonStep(n);
        }
        if (control.stop.stop_requested()) {
            return stopped;
        }
        NewtonLanes<Real> x;
        NewtonLanes<Real> slope;
        NewtonLanes<Real> top;
        NewtonLanes<Real> topSlope;
        for (std::size_t lane = 0; lane < kNewtonLanes; ++lane) {
            top[lane] = map.CriticalPoint(r[lane]);
            // The critical point may itself move with r, so its slope is where x's derivative by r
            // starts, and it is subtracted again at the end to give g'.
            topSlope[lane] = map.CriticalPointSlope(r[lane]);
            x[lane] = top[lane];
            slope[lane] = topSlope[lane];
        }
        const std::uint64_t steps = std::uint64_t{1} << n;
        // Runs in blocks of 4096 steps, so the inner loop has no test of the token. The first
        // block needs none, as the token was just read; n = 13 gives 8192 steps and one look in
        // between.
        for (std::uint64_t from = 0; from < steps; from += kStepsBetweenStopChecks) {
            if (from > 0 && control.stop.stop_requested()) {
                return stopped;
            }
            const std::uint64_t to = std::min(steps, from + kStepsBetweenStopChecks);
            for (std::uint64_t k = from; k < to; ++k) {
                for (std::size_t lane = 0; lane < kNewtonLanes; ++lane) {
                    const MapDual<Real> step = map.Evaluate(x[lane], r[lane]);
                    // The chain rule for x' = f(x; r): the old slope passes through f_x, and r's
                    // direct effect f_r is added. Both come from the point before the step.
                    slope[lane] = step.dx * slope[lane] + step.dr;
                    x[lane] = step.value;
                }
            }
        }
        NewtonLanes<Real> corrections;
        for (std::size_t lane = 0; lane < kNewtonLanes; ++lane) {
            corrections[lane] = (x[lane] - top[lane]) / (slope[lane] - topSlope[lane]);
        }
        return corrections;
    }
};

// Compares signs instead of testing a product, which could underflow to 0 for two tiny gaps. Zero
// and NaN differ from nothing.
bool SignsDiffer(long double a, long double b) {
    return (a < 0 && b > 0) || (a > 0 && b < 0);
}

// The first root of g above `low` on a grid up to `high`, bisected and then
// polished by Newton.
template <class Real>
std::optional<NoisyRoot<Real>> ScanForRoot(const UnimodalMap& map, int n, Real low, Real high,
                                           const CascadeControl& control) {
    const Real cell = (high - low) / Real(kScanCells);
    // Written to refuse NaN as well as an empty or reversed range, such as when the previous root
    // lies at the top of the range.
    if (!(cell > 0) || !std::isfinite(cell)) {
        return std::nullopt;
    }
    // Starts one cell up because `low` can be the previous root, where g is zero or rounding noise
    // and its sign means nothing.
    Real before = low + cell;
    Real gapBefore = Gap(map, before, n);
    for (int i = 2; i <= kScanCells; ++i) {
        const Real at = low + (high - low) * Real(i) / Real(kScanCells);
        const Real gapAt = Gap(map, at, n);
        // A bracket needs a finite gap on its left; a NaN on its right matches neither test, so
        // the scan moves on. If the top is 1/2 and its image r/4, r from 0 to 4 gives cells of
        // 1/64, and g is exactly 0 at i = 128, where r = 2.
        if (!std::isfinite(gapBefore) || !(gapAt == 0 || SignsDiffer(gapBefore, gapAt))) {
            before = at;
            gapBefore = gapAt;
            continue;
        }
        Real lo = before;
        Real hi = at;
        Real gapLo = gapBefore;
        for (int k = 0; k < kMaxBisections && gapAt != 0; ++k) {
            const Real mid = lo + (hi - lo) / 2;
            // The midpoint rounds to an end once the two are neighbouring numbers, so no further
            // halving is possible.
            if (!(mid > lo && mid < hi)) {
                break;
            }
            const Real gapMid = Gap(map, mid, n);
            if (gapMid == 0) {
                lo = hi = mid;
                break;
            }
            if (SignsDiffer(gapMid, gapLo)) {
                hi = mid;
            } else {
                // The root stays between lo and hi because gapLo keeps its sign; hi's own gap need
                // not be stored.
                lo = mid;
                gapLo = gapMid;
            }
        }
        const Real start = gapAt == 0 ? at : lo + (hi - lo) / 2;
        // Newton may move within the bracket and one cell above it. Its result is final: if it
        // finds nothing, later sign changes are not tried.
        return FindNoisyRoot(Corrections<Real>{map, n, control}, start, before, at + cell);
    }
    return std::nullopt;
}

}  // namespace

template <class Real>
MapSuperstable<Real> FindMapSuperstable(const UnimodalMap& map, int count,
                                        const CascadeControl& control) {
    MapSuperstable<Real> found;
    if (count <= 0) {
        return found;
    }
    if (control.stop.stop_requested()) {
        found.end = CascadeEnd::Cancelled;
        return found;
    }
    // The logistic search is short (well under a second in double) and runs
    // to its end.
    if (map.Kind() == MapKind::Logistic) {
        // A result shorter than count is reported as the precision limit, with the roots it has.
        const Superstable<Real> logistic = FindSuperstable<Real>(count);
        found.r = logistic.r;
        found.error = logistic.error;
        found.end = static_cast<int>(found.r.size()) < count ? CascadeEnd::PrecisionLimit
                                                             : CascadeEnd::Reached;
        return found;
    }
    // The search differentiates the critical point by r and follows a single one, so maps without
    // a smooth top or with another number of humps are turned away before any iteration.
    if (!map.HasSmoothTop()) {
        found.end = CascadeEnd::NoSmoothTop;
        return found;
    }
    if (map.HumpCount() != 1) {
        found.end = CascadeEnd::NeedsOneHump;
        return found;
    }
    const Real rangeLow = static_cast<Real>(map.ParameterRange().low);
    const Real rangeHigh = static_cast<Real>(map.ParameterRange().high);
    std::vector<Real>& r = found.r;
    for (int n = 0; n < count; ++n) {
        if (n > kMapMaxLevel) {
            found.end = CascadeEnd::LevelLimit;
            return found;
        }
        std::optional<NoisyRoot<Real>> root;
        if (n <= 2) {
            const Real low = n == 0 ? rangeLow : r.back();
            // R_2 is sought no farther from R_1 than R_1 is from R_0, since gaps shrink along the
            // cascade; this keeps the scan away from roots beyond it.
            const Real high = n == 2 ? std::min(rangeHigh, r[1] + (r[1] - r[0])) : rangeHigh;
            root = ScanForRoot(map, n, low, high, control);
            if (!root) {
                // A stop also shows up as a missing root, because Corrections returns NaN, so the
                // token decides which end is reported.
                found.end =
                    control.stop.stop_requested() ? CascadeEnd::Cancelled : CascadeEnd::NotFound;
                return found;
            }
        } else {
            const Real previous = r.back();
            const Real gap = previous - r[r.size() - 2];
            // For roots 2, 3.23607 and 3.49856 the gap is 0.26249 and delta 1.23607 / 0.26249 =
            // 4.709, so the next gap should be 0.05574. Newton starts at 3.55430 in a window from
            // 3.51714 to 3.66578.
            const Real delta = (r[r.size() - 2] - r[r.size() - 3]) / gap;
            const Real expectedGap = gap / delta;
            // Ends the run when the next root would be too few representable numbers away to be
            // told from this one. The negated form also catches a NaN or negative gap.
            if (!(expectedGap >= Real(kSuperstableMinGapUlps) * UlpAbove(previous))) {
                found.end = CascadeEnd::PrecisionLimit;
                return found;
            }
            const Real low = previous + expectedGap * Real(kNearestGapFactor);
            const Real high = previous + std::min(expectedGap * Real(kFarthestGapFactor),
                                                  gap * Real(kFarthestGapShare));
            root = FindNoisyRoot(Corrections<Real>{map, n, control}, previous + expectedGap, low,
                                 high);
            if (!root) {
                found.end = control.stop.stop_requested() ? CascadeEnd::Cancelled
                                                          : CascadeEnd::NoConvergence;
                return found;
            }
        }
        // Both lists grow together, so error[k] belongs to r[k], also when a later level ends the
        // run.
        r.push_back(root->r);
        found.error.push_back(root->error);
    }
    found.end = CascadeEnd::Reached;
    return found;
}

template MapSuperstable<double> FindMapSuperstable<double>(const UnimodalMap& map, int count,
                                                           const CascadeControl& control);
template MapSuperstable<long double> FindMapSuperstable<long double>(const UnimodalMap& map,
                                                                     int count,
                                                                     const CascadeControl& control);

MapSuperstable<double> SuperstableParameters(const UnimodalMap& map, int count,
                                             const CascadeControl& control) {
    return FindMapSuperstable<double>(map, count, control);
}

template <class Real>
Estimate<Real> MapCycleOffset(const UnimodalMap& map, const Estimate<Real>& superstable, int n) {
    // Below 1 there is no half period, and the shift by n - 1 would be undefined. The answer is
    // NaN with an infinite error.
    if (n < 1 || n > kMaxOffsetLevel) {
        return {std::numeric_limits<Real>::quiet_NaN(), std::numeric_limits<Real>::infinity()};
    }
    // Both slopes by r are carried along the steps, x' -> f_x x' + f_r, from
    // the top's own slope c'(r).
    const Real r = superstable.value;
    const Real top = map.CriticalPoint(r);
    const Real topSlope = map.CriticalPointSlope(r);
    const std::uint64_t half = std::uint64_t{1} << (n - 1);
    Real x = top;
    Real slope = topSlope;
    Real offset = 0;
    Real offsetSlope = 0;
    for (std::uint64_t k = 0; k < 2 * half; ++k) {
        // Read before the step, when exactly `half` steps are done. For n = 1, half is 1: with the
        // top at 1/2, its image r/4 and r = 3.236068, the offset is 0.809017 - 0.5 = 0.309017. The
        // second half serves only the slope of the closing gap.
        if (k == half) {
            offset = x - top;
            offsetSlope = slope - topSlope;
        }
        const MapDual<Real> step = map.Evaluate(x, r);
        slope = step.dx * slope + step.dr;
        x = step.value;
    }
    const Real gapSlope = slope - topSlope;
    // An error in r moves the offset by offsetSlope times that error and keeps the cycle from
    // closing by gapSlope times it; the sum of the sizes covers both, and one rounding unit of the
    // offset is added.
    const Real error =
        (std::abs(offsetSlope) + std::abs(gapSlope)) * superstable.error + UlpOfSize(offset);
    // An overflowed or NaN slope becomes an infinite error, so the caller never gets NaN as a
    // bound.
    return {offset, std::isfinite(error) ? error : std::numeric_limits<Real>::infinity()};
}

template Estimate<double> MapCycleOffset<double>(const UnimodalMap& map,
                                                 const Estimate<double>& superstable, int n);
template Estimate<long double> MapCycleOffset<long double>(const UnimodalMap& map,
                                                           const Estimate<long double>& superstable,
                                                           int n);

}  // namespace tarvel
