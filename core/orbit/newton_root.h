#pragma once
// Newton's method on a function whose values carry rounding noise (a long
// chain of map steps), with the root averaged out of that noise and an
// estimate of its error.
//
// Newton runs until its corrections stop shrinking: then the noise of g is as
// large as what is left. From there, a Newton step taken from each of
// kNewtonNoiseSamples neighbouring r lands off the root by that r's noise,
// which changes from one r to the next: their mean is closer to the root,
// and three standard errors of it, plus one ulp, say how close.

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <vector>

namespace tarvel {

inline constexpr int kNewtonMaxSteps = 40;
inline constexpr std::size_t kNewtonNoiseSamples = 16;
inline constexpr double kNewtonErrorSpreads = 3.0;
// Newton's corrections are asked for this many r at a time: their chains of
// dependent operations interleave.
inline constexpr std::size_t kNewtonLanes = 2;

template <class Real>
using NewtonLanes = std::array<Real, kNewtonLanes>;

template <class Real>
Real UlpAbove(Real value) {
    return std::nextafter(value, std::numeric_limits<Real>::infinity()) - value;
}

template <class Real>
struct NoisyRoot {
    Real r = 0;
    Real error = 0;
};

// The root of g between `low` and `high` from `start`, where corrections(r)
// gives g(r) / g'(r) for each lane. Nothing when Newton leaves the bracket or
// meets a value that is not finite.
template <class Real, class Corrections>
std::optional<NoisyRoot<Real>> FindNoisyRoot(const Corrections& corrections, Real start, Real low,
                                             Real high) {
    Real r = start;
    Real lastStep = std::numeric_limits<Real>::infinity();
    for (int i = 0; i < kNewtonMaxSteps; ++i) {
        NewtonLanes<Real> lanes;
        lanes.fill(r);
        const Real step = corrections(lanes)[0];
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
    for (std::size_t i = 0; i < kNewtonNoiseSamples / 2; ++i) {
        from = std::nextafter(from, low);
    }
    while (offsets.size() < kNewtonNoiseSamples) {
        NewtonLanes<Real> lanes;
        for (Real& lane : lanes) {
            lane = from;
            from = std::nextafter(from, high);
        }
        const NewtonLanes<Real> steps = corrections(lanes);
        for (std::size_t lane = 0; lane < kNewtonLanes; ++lane) {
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
    NoisyRoot<Real> root;
    root.r = r + mean;
    // One ulp on top: where the steps hardly scatter, the rounding of g can
    // still lean one way.
    root.error = static_cast<Real>(kNewtonErrorSpreads) * std::sqrt(squares / count / count) +
                 UlpAbove(root.r);
    if (!(root.r > low && root.r < high)) {
        return std::nullopt;
    }
    return root;
}

}  // namespace tarvel
