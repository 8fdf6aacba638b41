#pragma once
// The period of a column of the orbit diagram, read from its plotted values.

namespace tarvel {

// The longest period looked for. The window of values checked is twice this,
// so that even the longest period is seen to repeat twice over.
inline constexpr int kOrbitMaxPeriod = 64;
inline constexpr int kOrbitPeriodWindow = 2 * kOrbitMaxPeriod;

// Two values count as the same point of a cycle when they differ by at most
// this much. It sits far from both things it must tell apart:
//  - rounding: a settled cycle repeats to within a few ulps of x (about 1e-16),
//    amplified by 1 / (1 - |multiplier|); 1e-9 allows multipliers up to
//    1 - 1e-7 in magnitude;
//  - genuine structure: the two branches born at a period doubling separate
//    like sqrt(r - r*), so they are 1e-9 apart only within about 1e-18 of the
//    bifurcation, closer than neighbouring doubles near r = 3; and a chaotic
//    orbit returning within 1e-9 of itself p steps later, over the whole
//    window, has a probability too small to matter.
// Near a bifurcation the transient may not have settled to this tolerance:
// such a column has no period (see the window's "not settled" reading, which
// pairs a missing period with lambda < 0).
inline constexpr double kOrbitPeriodTolerance = 1e-9;

// The longest cycle looked for where no period up to kOrbitMaxPeriod repeats
// but lambda < 0: a stable cycle longer than kOrbitMaxPeriod (as in the
// period-3 window's cascade, 96, 192, ...) is told apart from an orbit that
// has not settled. Seen to repeat once over, it takes twice as many values.
inline constexpr int kOrbitLongestCycle = 512;
inline constexpr int kOrbitCycleHistory = 2 * kOrbitLongestCycle;

// The smallest p in 1..kOrbitMaxPeriod for which every value of the last
// kOrbitPeriodWindow (or all, if fewer) lies within `tolerance` of the value p
// steps earlier; 0 when there is none. `values` holds `count` values, `stride`
// apart. A period needs at least p comparisons, so count >= 2p; NaN never
// matches.
int DetectOrbitPeriod(const double* values, int count, int stride = 1,
                      double tolerance = kOrbitPeriodTolerance);

// The smallest p in kOrbitMaxPeriod + 1..kOrbitLongestCycle for which each of
// the last p of `count` consecutive values lies within kOrbitPeriodTolerance
// of the value p steps earlier (so count >= 2p); 0 when there is none.
int DetectLongOrbitCycle(const double* values, int count);

}  // namespace tarvel
