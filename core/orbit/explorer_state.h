#pragma once
// What the explorer window shows: r, x(0), the iterate k of the cobweb and the
// length N of the time series, with the moves its keys, wheel and sliders make.
// Every move keeps the limits and lands on a decimal of the step's grid, so
// that ten steps of 0.001 from 3.8 read 3.81 exactly.

namespace tarvel {

inline constexpr double kExplorerMinR = 0;
inline constexpr double kExplorerMaxR = 5;
inline constexpr double kExplorerMinX0 = 0;
inline constexpr double kExplorerMaxX0 = 1;
inline constexpr int kExplorerMinK = 1;
inline constexpr int kExplorerMaxK = 8;
inline constexpr int kExplorerMinN = 10;
inline constexpr int kExplorerMaxN = 100000;
inline constexpr int kExplorerDefaultN = 100;

struct ExplorerState {
    double r = 3.8;
    double x0 = 0.9;
    int k = 1;
    int n = kExplorerDefaultN;
    friend bool operator==(const ExplorerState&, const ExplorerState&) = default;
};

// The decimals of a step: 0.01 (Ctrl), 0.001 (plain), 0.0001 (Shift).
enum class ExplorerStep { Coarse = 2, Normal = 3, Fine = 4 };

// `value` moved by `steps` (negative: down) of 10^-decimals, within lo..hi. A
// value on the step's grid moves by whole steps; one between grid points goes
// first to the neighbouring grid point in the direction of the move. The
// result is the double nearest to its decimal.
double StepDecimal(double value, int steps, ExplorerStep step, double lo, double hi);

// Moves of the state; each keeps the limits. A non-finite value changes
// nothing.
ExplorerState MoveR(ExplorerState state, int steps, ExplorerStep step);
ExplorerState MoveX0(ExplorerState state, int steps, ExplorerStep step);
ExplorerState WithR(ExplorerState state, double r);
ExplorerState WithX0(ExplorerState state, double x0);
ExplorerState WithK(ExplorerState state, int k);
// [ and ]: N to the next rung down or up of the ladder 10, 20, 50, 100, 200,
// ..., 100000, so that every press lands on a round number and ] then [
// comes back. An N between rungs goes to the nearest rung in that direction;
// the ends stay.
ExplorerState LowerN(ExplorerState state);
ExplorerState RaiseN(ExplorerState state);

// The state within every limit: r, x(0), k and N clamped; an r or x(0) that
// is not finite (NaN, an infinity) takes `fallback`'s, the state shown so far
// where there is one, else the default.
ExplorerState WithinLimits(const ExplorerState& state, ExplorerState fallback = {});

}  // namespace tarvel
