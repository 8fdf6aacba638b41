#include "superstable.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace tarvel {

namespace {

// Newton converges quadratically from its start; well before this many steps
// its corrections reach the rounding noise and stop shrinking.
constexpr int kMaxNewtonSteps = 40;
// Newton steps averaged in the rounding noise, and how many standard errors
// of their mean R_n's error estimate allows.
constexpr std::size_t kNoiseSamples = 16;
constexpr double kRootErrorSpreads = 3.0;
constexpr std::size_t kLanes = 2;

template <class Real>
Real Ulp(Real value) {
    return std::nextafter(value, std::numeric_limits<Real>::infinity()) - value;
}

template <class Real>
struct Root {
    Real r = 0;
    Real error = 0;
};

// Newton's correction g(r) / g'(r) for g(r) = f^(2^n)(1/2) - 1/2, with g'
// carried along: with x' = dx/dr, a step maps x' to x(1 - x) + r(1 - 2x)x'.
// Computed for kLanes values of r at once: their chains of dependent
// operations interleave, which saves about a third of the time for x87's long
// double.
template <class Real>
std::array<Real, kLanes> NewtonSteps(const std::array<Real, kLanes>& r, int n) {
    const std::uint64_t steps = std::uint64_t{1} << n;
    std::array<Real, kLanes> x;
    std::array<Real, kLanes> slope;
    x.fill(Real(0.5));
    slope.fill(Real(0));
    for (std::uint64_t k = 0; k < steps; ++k) {
        for (std::size_t lane = 0; lane < kLanes; ++lane) {
            slope[lane] = x[lane] * (Real(1) - x[lane]) +
                          r[lane] * (Real(1) - Real(2) * x[lane]) * slope[lane];
            x[lane] = LogisticStep(r[lane], x[lane]);
        }
    }
    std::array<Real, kLanes> corrections;
    for (std::size_t lane = 0; lane < kLanes; ++lane) {
        corrections[lane] = (x[lane] - Real(0.5)) / slope[lane];
    }
    return corrections;
}

template <class Real>
Real NewtonStep(Real r, int n) {
    std::array<Real, kLanes> lanes;
    lanes.fill(r);
    return NewtonSteps(lanes, n)[0];
}

// The root of g for period 2^n between `low` and `high`, starting at `start`.
// Newton runs until its corrections stop shrinking: then the rounding noise
// of g is as large as what is left. From there, a Newton step taken from each
// of kNoiseSamples neighbouring r lands off the root by that r's noise, which
// changes from one r to the next (the 2^n steps round differently): their
// mean is closer to the root, and their scatter says how close. Nothing when
// Newton leaves the bracket or meets a non-finite value.
template <class Real>
std::optional<Root<Real>> NewtonRoot(int n, Real start, Real low, Real high) {
    Real r = start;
    Real lastStep = std::numeric_limits<Real>::infinity();
    for (int i = 0; i < kMaxNewtonSteps; ++i) {
        const Real step = NewtonStep(r, n);
        if (!std::isfinite(step)) {
            return std::nullopt;
        }
        if (std::abs(step) >= std::abs(lastStep) || step == 0) {
            break;
        }
        lastStep = step;
        r -= step;
        if (!(r > low && r < high)) {
            return std::nullopt;
        }
    }
    // Offsets from r keep the sums exact enough.
    std::vector<Real> offsets;
    Real from = r;
    for (std::size_t i = 0; i < kNoiseSamples / 2; ++i) {
        from = std::nextafter(from, low);
    }
    while (offsets.size() < kNoiseSamples) {
        std::array<Real, kLanes> lanes;
        for (Real& lane : lanes) {
            lane = from;
            from = std::nextafter(from, high);
        }
        const std::array<Real, kLanes> steps = NewtonSteps(lanes, n);
        for (std::size_t lane = 0; lane < kLanes; ++lane) {
            if (!std::isfinite(steps[lane])) {
                return std::nullopt;
            }
            offsets.push_back((lanes[lane] - r) - steps[lane]);
        }
    }
    const Real count = static_cast<Real>(offsets.size());
    Real sum = 0;
    for (const Real offset : offsets) {
        sum += offset;
    }
    const Real mean = sum / count;
    Real squares = 0;
    for (const Real offset : offsets) {
        squares += (offset - mean) * (offset - mean);
    }
    Root<Real> root;
    root.r = r + mean;
    // One ulp on top: where the steps hardly scatter, the rounding of g can
    // still lean one way.
    root.error = kRootErrorSpreads * std::sqrt(squares / count / count) + Ulp(root.r);
    if (!(root.r > low && root.r < high)) {
        return std::nullopt;
    }
    return root;
}

}  // namespace

template <class Real>
Superstable<Real> FindSuperstable(int count) {
    Superstable<Real> found;
    if (count <= 0) {
        return found;
    }
    found.r.push_back(Real(2));
    found.error.push_back(Real(0));
    if (count == 1) {
        return found;
    }
    // Both exact to the last bit: 2 is, and sqrt rounds correctly.
    found.r.push_back(Real(1) + std::sqrt(Real(5)));
    found.error.push_back(Ulp(found.r.back()) / 2);
    for (int n = 2; n < count; ++n) {
        const Real previous = found.r[static_cast<std::size_t>(n - 1)];
        const Real gap = previous - found.r[static_cast<std::size_t>(n - 2)];
        const Real expectedGap = gap / Real(kSuperstableGuessDelta);
        if (expectedGap < Real(kSuperstableMinGapUlps) * Ulp(previous)) {
            break;
        }
        const auto root = NewtonRoot(n, previous + expectedGap, previous, previous + gap / 2);
        if (!root) {
            break;
        }
        found.r.push_back(root->r);
        found.error.push_back(root->error);
    }
    return found;
}

template Superstable<double> FindSuperstable<double>(int count);
template Superstable<long double> FindSuperstable<long double>(int count);

std::vector<double> SuperstableParameters(int count) {
    return FindSuperstable<double>(count).r;
}

std::vector<long double> SuperstableParametersLong(int count) {
    return FindSuperstable<long double>(count).r;
}

template <class Real>
Real CycleOffset(Real r, int n) {
    if (n < 1 || n > 62) {
        return std::numeric_limits<Real>::quiet_NaN();
    }
    const std::uint64_t steps = std::uint64_t{1} << (n - 1);
    Real x = Real(0.5);
    for (std::uint64_t k = 0; k < steps; ++k) {
        x = LogisticStep(r, x);
    }
    return x - Real(0.5);
}

template double CycleOffset<double>(double r, int n);
template long double CycleOffset<long double>(long double r, int n);

}  // namespace tarvel
