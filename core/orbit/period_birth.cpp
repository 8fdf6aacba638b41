#include "period_birth.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

#include "newton_root.h"
#include "superstable.h"

namespace tarvel {

namespace {

constexpr int kMaxNewtonSteps = 40;
// A correction that stops shrinking ends the search once it is this small a
// part of the bracket (deep in the cascade the rounding noise is a thousandth
// of it); farther out, Newton from x = 1/2 may take a long step first and
// still converge.
constexpr double kSettledPart = 1e-2;
// Twice as many samples as for R_n: with 16 their scatter alone fell short of
// the true error at times (r_18 in long double by half).
constexpr std::size_t kNoiseSamples = 32;
constexpr std::size_t kLanes = 2;
// FindSuperstable leaves brackets of 2^17 ulps or more, each less than half
// the one before, and stops before R_24 even in binary128.
constexpr double kLeastBracketUlps = 16384.0;
constexpr std::size_t kMostLevels = 24;

template <class Real>
struct Point {
    Real x = 0;
    Real r = 0;
};

// F(x, r) = (f^p(x) - x, (f^p)'(x) + 1) and its Jacobian: with a = d x_k / dx
// and b = d x_k / dr, (f^p)' is a_p, dF/dx = (a_p - 1, c_p) and
// dF/dr = (b_p, e_p), where c = d a / dx and e = d a / dr.
template <class Real>
struct Linearised {
    Real f1 = 0;
    Real f2 = 0;
    Real a = 0;
    Real b = 0;
    Real c = 0;
    Real e = 0;
};

// F with its Jacobian, all carried along the p steps: with s = 1 - 2x, a step
// maps a to r s a, b to x(1 - x) + r s b, c to r s c - 2 r a^2 and e to
// s a - 2 r b a + r s e.
template <class Real>
Linearised<Real> Linearise(Point<Real> at, std::uint64_t period) {
    const Real r = at.r;
    Real x = at.x;
    Linearised<Real> l;
    l.a = 1;
    for (std::uint64_t k = 0; k < period; ++k) {
        const Real s = Real(1) - Real(2) * x;
        const Real slope = r * s;
        l.e = s * l.a - Real(2) * r * l.b * l.a + slope * l.e;
        l.c = slope * l.c - Real(2) * r * l.a * l.a;
        l.b = x * (Real(1) - x) + slope * l.b;
        l.a = slope * l.a;
        x = LogisticStep(r, x);
    }
    l.f1 = x - at.x;
    l.f2 = l.a + Real(1);
    return l;
}

// F alone at kLanes points, as Linearise computes it: their chains of
// dependent operations interleave, which saves about a third of the time for
// x87's long double.
template <class Real>
std::array<Linearised<Real>, kLanes> Residuals(const std::array<Point<Real>, kLanes>& at,
                                               std::uint64_t period,
                                               const Linearised<Real>& jacobian) {
    std::array<Real, kLanes> x;
    std::array<Real, kLanes> a;
    for (std::size_t lane = 0; lane < kLanes; ++lane) {
        x[lane] = at[lane].x;
        a[lane] = 1;
    }
    for (std::uint64_t k = 0; k < period; ++k) {
        for (std::size_t lane = 0; lane < kLanes; ++lane) {
            a[lane] = at[lane].r * (Real(1) - Real(2) * x[lane]) * a[lane];
            x[lane] = LogisticStep(at[lane].r, x[lane]);
        }
    }
    std::array<Linearised<Real>, kLanes> residuals;
    for (std::size_t lane = 0; lane < kLanes; ++lane) {
        residuals[lane] = jacobian;
        residuals[lane].f1 = x[lane] - at[lane].x;
        residuals[lane].f2 = a[lane] + Real(1);
    }
    return residuals;
}

// Newton's correction from F and a Jacobian; nothing for a singular Jacobian
// or a value that is not finite.
template <class Real>
std::optional<Point<Real>> Correction(const Linearised<Real>& l) {
    const Real determinant = (l.a - Real(1)) * l.e - l.b * l.c;
    const Point<Real> step{(l.f1 * l.e - l.b * l.f2) / determinant,
                           ((l.a - Real(1)) * l.f2 - l.c * l.f1) / determinant};
    if (!std::isfinite(step.x) || !std::isfinite(step.r)) {
        return std::nullopt;
    }
    return step;
}

// The root for period `period` with r between `low` and `high`, starting at
// (1/2, start); nothing when Newton leaves the bracket or fails.
template <class Real>
std::optional<NoisyRoot<Real>> BirthRoot(std::uint64_t period, Real start, Real low, Real high) {
    Point<Real> at{Real(0.5), start};
    Real lastStep = std::numeric_limits<Real>::infinity();
    for (int i = 0; i < kMaxNewtonSteps; ++i) {
        const std::optional<Point<Real>> step = Correction(Linearise(at, period));
        if (!step) {
            return std::nullopt;
        }
        const Real size = std::abs(step->r);
        if (step->r == 0 || (size >= lastStep && size < (high - low) * Real(kSettledPart))) {
            break;
        }
        lastStep = size;
        at.x -= step->x;
        at.r -= step->r;
        if (!(at.r > low && at.r < high) || !(at.x > 0 && at.x < 1)) {
            return std::nullopt;
        }
    }
    // As for R_n: a step from each of the neighbouring points lands off the
    // root by that point's rounding noise; their mean is closer to it. x
    // moves with r: from one x, the steps share the rounding of its first
    // iterations and lean the same way. A few ulps away the Jacobian is the
    // root's, so only F is evaluated again.
    const Linearised<Real> jacobian = Linearise(at, period);
    Point<Real> from = at;
    for (std::size_t i = 0; i < kNoiseSamples / 2; ++i) {
        from = {std::nextafter(from.x, Real(0)), std::nextafter(from.r, low)};
    }
    Real sum = 0;
    std::vector<Real> offsets;
    while (offsets.size() < kNoiseSamples) {
        std::array<Point<Real>, kLanes> lanes;
        for (Point<Real>& lane : lanes) {
            lane = from;
            from = {std::nextafter(from.x, Real(1)), std::nextafter(from.r, high)};
        }
        const auto residuals = Residuals(lanes, period, jacobian);
        for (std::size_t lane = 0; lane < kLanes; ++lane) {
            const std::optional<Point<Real>> step = Correction(residuals[lane]);
            if (!step) {
                return std::nullopt;
            }
            offsets.push_back((lanes[lane].r - at.r) - step->r);
            sum += offsets.back();
        }
    }
    const Real count = static_cast<Real>(offsets.size());
    const Real mean = sum / count;
    Real squares = 0;
    for (const Real offset : offsets) {
        squares += (offset - mean) * (offset - mean);
    }
    NoisyRoot<Real> root;
    root.r = at.r + mean;
    root.error = Real(kNewtonErrorSpreads) * std::sqrt(squares / count / count) + UlpAbove(root.r);
    if (!(root.r > low && root.r < high)) {
        return std::nullopt;
    }
    return root;
}

}  // namespace

template <class Real>
PeriodBirths<Real> FindPeriodBirths(const std::vector<Real>& superstable) {
    PeriodBirths<Real> births;
    const std::size_t levels = superstable.size();
    if (levels < 2) {
        return births;
    }
    births.r.push_back(Real(3));
    births.error.push_back(Real(0));
    if (levels < 3) {
        return births;
    }
    births.r.push_back(Real(1) + std::sqrt(Real(6)));
    births.error.push_back(UlpAbove(births.r.back()) / 2);
    for (std::size_t n = 3; n < levels; ++n) {
        const Real previous = births.r[n - 2];
        const Real gap = previous - births.r[n - 3];
        const Real low = superstable[n - 1];
        const Real high = superstable[n];
        // Parameters not found by FindSuperstable may be anything: a bracket
        // it could not have left ends the search, before the 2^(n-1) steps
        // could take too long.
        const Real bracket = high - low;
        if (n > kMostLevels || !(bracket >= Real(kLeastBracketUlps) * UlpAbove(low)) ||
            !(bracket <= (low - superstable[n - 2]) / 2)) {
            break;
        }
        Real start = previous + gap / Real(kSuperstableGuessDelta);
        if (!(start > low && start < high)) {
            start = low + (high - low) / 2;
        }
        const auto root = BirthRoot(std::uint64_t{1} << (n - 1), start, low, high);
        if (!root) {
            break;
        }
        births.r.push_back(root->r);
        births.error.push_back(root->error);
    }
    return births;
}

template PeriodBirths<double> FindPeriodBirths<double>(const std::vector<double>& superstable);
template PeriodBirths<long double> FindPeriodBirths<long double>(
    const std::vector<long double>& superstable);

}  // namespace tarvel
