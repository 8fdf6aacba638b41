#include "superstable.h"

#include "newton_root.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace tarvel {

namespace {

// Newton's correction g(r) / g'(r) for g(r) = f^(2^n)(1/2) - 1/2, with g'
// carried along: with x' = dx/dr, a step maps x' to x(1 - x) + r(1 - 2x)x'.
// Computed for kNewtonLanes values of r at once: their chains of dependent
// operations interleave, which saves about a third of the time for x87's long
// double.
template <class Real>
std::array<Real, kNewtonLanes> NewtonSteps(const std::array<Real, kNewtonLanes>& r, int n) {
    const std::uint64_t steps = std::uint64_t{1} << n;
    std::array<Real, kNewtonLanes> x;
    std::array<Real, kNewtonLanes> slope;
    x.fill(Real(0.5));
    slope.fill(Real(0));
    for (std::uint64_t k = 0; k < steps; ++k) {
        for (std::size_t lane = 0; lane < kNewtonLanes; ++lane) {
            slope[lane] = x[lane] * (Real(1) - x[lane]) +
                          r[lane] * (Real(1) - Real(2) * x[lane]) * slope[lane];
            x[lane] = LogisticStep(r[lane], x[lane]);
        }
    }
    std::array<Real, kNewtonLanes> corrections;
    for (std::size_t lane = 0; lane < kNewtonLanes; ++lane) {
        corrections[lane] = (x[lane] - Real(0.5)) / slope[lane];
    }
    return corrections;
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
    found.error.push_back(UlpAbove(found.r.back()) / 2);
    for (int n = 2; n < count; ++n) {
        const Real previous = found.r[static_cast<std::size_t>(n - 1)];
        const Real gap = previous - found.r[static_cast<std::size_t>(n - 2)];
        const Real expectedGap = gap / Real(kSuperstableGuessDelta);
        if (expectedGap < Real(kSuperstableMinGapUlps) * UlpAbove(previous)) {
            break;
        }
        const auto root =
            FindNoisyRoot([n](const NewtonLanes<Real>& lanes) { return NewtonSteps(lanes, n); },
                          previous + expectedGap, previous, previous + gap / 2);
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
