#include "explorer_state.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tarvel {
namespace {

// A product this close to a whole number of steps is on the grid: it only
// missed by the rounding of the multiplication.
constexpr double kOnGrid = 1e-6;

// The rungs N steps on: 1, 2 and 5 times the powers of ten in its range.
constexpr std::array<int, 13> kNLadder = {10,   20,   50,    100,   200,   500,   1000,
                                          2000, 5000, 10000, 20000, 50000, 100000};
static_assert(kNLadder.front() == kExplorerMinN && kNLadder.back() == kExplorerMaxN);

double Clamped(double value, double lo, double hi) {
    return std::clamp(value, lo, hi);
}

}  // namespace

double StepDecimal(double value, int steps, ExplorerStep step, double lo, double hi) {
    if (!std::isfinite(value)) {
        return value;
    }
    // The limits keep |value| within 5, so the count of steps stays far from
    // any integer overflow.
    const double start = Clamped(value, lo, hi);
    const double unit = std::pow(10.0, static_cast<int>(step));
    const double scaled = start * unit;
    const double nearest = std::round(scaled);
    double ticks = 0;
    if (std::abs(scaled - nearest) <= kOnGrid || steps == 0) {
        ticks = nearest + steps;
    } else if (steps > 0) {
        ticks = std::floor(scaled) + steps;
    } else {
        ticks = std::ceil(scaled) + steps;
    }
    // A whole number over a power of ten rounds once: the double a reading of
    // the decimal gives.
    return Clamped(ticks / unit, lo, hi);
}

ExplorerState MoveR(ExplorerState state, int steps, ExplorerStep step) {
    state.r = StepDecimal(state.r, steps, step, kExplorerMinR, kExplorerMaxR);
    return state;
}

ExplorerState MoveX0(ExplorerState state, int steps, ExplorerStep step) {
    state.x0 = StepDecimal(state.x0, steps, step, kExplorerMinX0, kExplorerMaxX0);
    return state;
}

ExplorerState WithR(ExplorerState state, double r) {
    if (std::isfinite(r)) {
        state.r = Clamped(r, kExplorerMinR, kExplorerMaxR);
    }
    return state;
}

ExplorerState WithX0(ExplorerState state, double x0) {
    if (std::isfinite(x0)) {
        state.x0 = Clamped(x0, kExplorerMinX0, kExplorerMaxX0);
    }
    return state;
}

ExplorerState WithK(ExplorerState state, int k) {
    state.k = std::clamp(k, kExplorerMinK, kExplorerMaxK);
    return state;
}

ExplorerState LowerN(ExplorerState state) {
    const auto rung =
        std::find_if(kNLadder.rbegin(), kNLadder.rend(), [&](int n) { return n < state.n; });
    state.n = rung == kNLadder.rend() ? kNLadder.front() : *rung;
    return state;
}

ExplorerState RaiseN(ExplorerState state) {
    const auto rung =
        std::find_if(kNLadder.begin(), kNLadder.end(), [&](int n) { return n > state.n; });
    state.n = rung == kNLadder.end() ? kNLadder.back() : *rung;
    return state;
}

ExplorerState WithinLimits(const ExplorerState& state, ExplorerState fallback) {
    // The fallback itself may come from anywhere: it is kept to the limits.
    ExplorerState result = WithX0(WithR(ExplorerState{}, fallback.r), fallback.x0);
    result = WithK(WithX0(WithR(result, state.r), state.x0), state.k);
    result.n = std::clamp(state.n, kExplorerMinN, kExplorerMaxN);
    return result;
}

}  // namespace tarvel
