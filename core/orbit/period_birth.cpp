#include "period_birth.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

#include "superstable.h"

namespace tarvel {

namespace {

constexpr int kMaxNewtonSteps = 40;
constexpr std::size_t kNoiseSamples = 16;
constexpr double kRootErrorSpreads = 3.0;
// A correction that stops shrinking ends the search only once it is this
// small a part of the bracket: farther out, Newton from x = 1/2 may take a
// long step first and still converge.
constexpr double kSettledPart = 1e-6;

template <class Real>
Real Ulp(Real value) {
    return std::nextafter(value, std::numeric_limits<Real>::infinity()) - value;
}

template <class Real>
struct Point {
    Real x = 0;
    Real r = 0;
};

// Newton's correction for F(x, r) = (f^p(x) - x, (f^p)'(x) + 1). Along the p
// steps it carries a = d x_k / dx, b = d x_k / dr, c = d a / dx and
// e = d a / dr: with s = 1 - 2x, a step maps a to r s a, b to x(1 - x) + r s b,
// c to r s c - 2 r a^2 and e to s a - 2 r b a + r s e. Nothing for a
// singular Jacobian or a value that is not finite.
template <class Real>
std::optional<Point<Real>> NewtonCorrection(Point<Real> at, std::uint64_t period) {
    const Real r = at.r;
    Real x = at.x;
    Real a = 1;
    Real b = 0;
    Real c = 0;
    Real e = 0;
    for (std::uint64_t k = 0; k < period; ++k) {
        const Real s = Real(1) - Real(2) * x;
        const Real slope = r * s;
        e = s * a - Real(2) * r * b * a + slope * e;
        c = slope * c - Real(2) * r * a * a;
        b = x * (Real(1) - x) + slope * b;
        a = slope * a;
        x = LogisticStep(r, x);
    }
    const Real f1 = x - at.x;
    const Real f2 = a + Real(1);
    const Real determinant = (a - Real(1)) * e - b * c;
    const Point<Real> step{(f1 * e - b * f2) / determinant,
                           ((a - Real(1)) * f2 - c * f1) / determinant};
    if (!std::isfinite(step.x) || !std::isfinite(step.r)) {
        return std::nullopt;
    }
    return step;
}

template <class Real>
struct Root {
    Real r = 0;
    Real error = 0;
};

// The root for period `period` with r between `low` and `high`, starting at
// (1/2, start); nothing when Newton leaves the bracket or fails.
template <class Real>
std::optional<Root<Real>> BirthRoot(std::uint64_t period, Real start, Real low, Real high) {
    Point<Real> at{Real(0.5), start};
    Real lastStep = std::numeric_limits<Real>::infinity();
    const Real settled = (high - low) * Real(kSettledPart);
    for (int i = 0; i < kMaxNewtonSteps; ++i) {
        const std::optional<Point<Real>> step = NewtonCorrection(at, period);
        if (!step) {
            return std::nullopt;
        }
        const Real size = std::abs(step->r);
        if (step->r == 0 || (size >= lastStep && size < settled)) {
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
    // iterations and lean the same way.
    Point<Real> from = at;
    for (std::size_t i = 0; i < kNoiseSamples / 2; ++i) {
        from = {std::nextafter(from.x, Real(0)), std::nextafter(from.r, low)};
    }
    Real sum = 0;
    std::vector<Real> offsets;
    for (std::size_t i = 0; i < kNoiseSamples; ++i) {
        const std::optional<Point<Real>> step = NewtonCorrection(from, period);
        if (!step) {
            return std::nullopt;
        }
        offsets.push_back((from.r - at.r) - step->r);
        sum += offsets.back();
        from = {std::nextafter(from.x, Real(1)), std::nextafter(from.r, high)};
    }
    const Real count = static_cast<Real>(offsets.size());
    const Real mean = sum / count;
    Real squares = 0;
    for (const Real offset : offsets) {
        squares += (offset - mean) * (offset - mean);
    }
    Root<Real> root;
    root.r = at.r + mean;
    root.error = Real(kRootErrorSpreads) * std::sqrt(squares / count / count) + Ulp(root.r);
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
    births.error.push_back(Ulp(births.r.back()) / 2);
    for (std::size_t n = 3; n < levels; ++n) {
        const Real previous = births.r[n - 2];
        const Real gap = previous - births.r[n - 3];
        const Real low = superstable[n - 1];
        const Real high = superstable[n];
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
