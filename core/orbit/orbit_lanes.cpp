#include "orbit_lanes.h"

#include <cmath>
#include <cstring>

#include "orbit_double_bits.h"
#include "orbit_vectorise.h"
#include "std_compat.h"

namespace tarvel {
namespace {

// Which loop a set of lanes may take. IterateLogisticMap clamps x to [0, 1]
// before every step; the fast loops drop the tests that cannot fire:
//  - x >= 0 always holds once x is in [0, 1] and r >= 0, because (x * r) and
//    (1 - x) are then both >= 0;
//  - x <= 1 also holds when r <= 4: x * r rounds to at most 4x, and
//    4x * fl(1 - x) <= 1 + 2^-53 (fl(1 - x) is exact for x >= 1/2 and at most
//    2^-54 high below it), which rounds to at most 1.
// NaN never enters either fast loop: it fails the range tests below.
enum class Loop { Unclamped, ClampAbove, General };

Loop ChooseLoop(const OrbitLanes& lanes) {
    bool unitX = true;      // every x in [0, 1]
    bool positiveX = true;  // every x +0 or above, not NaN
    bool rUpTo4 = true;
    bool positiveR = true;  // every r +0 or above and finite
    for (int lane = 0; lane < kOrbitLanes; ++lane) {
        const double x = lanes.x[lane];
        const double r = lanes.r[lane];
        unitX = unitX && x >= 0 && x <= 1;
        positiveX = positiveX && x >= 0 && !std::signbit(x);
        rUpTo4 = rUpTo4 && r >= 0 && r <= 4;
        positiveR = positiveR && r <= 1e300 && r >= 0 && !std::signbit(r);
    }
    if (unitX && rUpTo4) {
        return Loop::Unclamped;
    }
    // The clamp below works on bit patterns, which order like the values only
    // for doubles with the sign bit clear; such x and r keep every next x so.
    return positiveX && positiveR ? Loop::ClampAbove : Loop::General;
}

// min(x, 1) for x with the sign bit clear that is not NaN, as integer operations: the ordering of
// such doubles is that of their bit patterns, and integer selects vectorise
// where floating ones may not (the compiler must keep a compare that could
// raise a flag).
inline double ClampAboveOne(double x) {
    const std::uint64_t bits = compat::bit_cast<std::uint64_t>(x);
    // All ones when x > 1: the difference then wraps to a top bit, which the
    // arithmetic shift spreads.
    const auto over = static_cast<std::uint64_t>(static_cast<std::int64_t>(kOneBits - bits) >> 63);
    return compat::bit_cast<double>((bits & ~over) | (kOneBits & over));
}

// The first of `steps` steps from x at which x > 1, as the clamping loop
// takes them; -1 when there is none.
int FirstStepAboveOne(double x, double r, int steps) {
    for (int step = 0; step < steps; ++step) {
        if (x > 1) {
            return step;
        }
        const double scaled = x * r;
        x = scaled * (1 - x);
    }
    return -1;
}

// IterateLogisticMap's clamp, NaN passing through.
inline double ClampToUnit(double x) {
    if (x < 0) {
        return 0;
    }
    if (x > 1) {
        return 1;
    }
    return x;
}

template <bool kClamp, bool kRecord>
TARVEL_LANE_CLONES void StepLanes(OrbitLanes& lanes, int steps, double* values) {
    double x[kOrbitLanes];
    double r[kOrbitLanes];
    std::memcpy(x, lanes.x, sizeof x);
    std::memcpy(r, lanes.r, sizeof r);
    for (int step = 0; step < steps; ++step) {
        if constexpr (kRecord) {
            // Clamped in place, stored, then stepped, each a loop of its own:
            // so the compiler keeps x in vector registers and stores whole
            // vectors, where a separate array of the values made it spill
            // them and copy them out piece by piece.
            if constexpr (kClamp) {
                TARVEL_UNROLL_LANES
                for (int lane = 0; lane < kOrbitLanes; ++lane) {
                    x[lane] = ClampAboveOne(x[lane]);
                }
            }
            double* value = values + step * kOrbitLanes;
            TARVEL_UNROLL_LANES
            for (int lane = 0; lane < kOrbitLanes; ++lane) {
                value[lane] = x[lane];
            }
            TARVEL_UNROLL_LANES
            for (int lane = 0; lane < kOrbitLanes; ++lane) {
                // IterateLogisticMap's grouping: (x * r) * (1 - x).
                const double scaled = x[lane] * r[lane];
                x[lane] = scaled * (1 - x[lane]);
            }
        } else {
            TARVEL_UNROLL_LANES
            for (int lane = 0; lane < kOrbitLanes; ++lane) {
                const double value = kClamp ? ClampAboveOne(x[lane]) : x[lane];
                const double scaled = value * r[lane];
                x[lane] = scaled * (1 - value);
            }
        }
    }
    if constexpr (kClamp) {
        // A lane whose x went above 1 was clamped to 1 and then stuck at 0
        // (r is finite here), so only a lane that came to 0 in these steps
        // may have escaped in them: its steps are taken again to find where,
        // once per lane, and none of this slows the loop above.
        for (int lane = 0; lane < kOrbitLanes; ++lane) {
            if (x[lane] == 0 && lanes.x[lane] != 0 && lanes.escape[lane] < 0) {
                const int step = FirstStepAboveOne(lanes.x[lane], r[lane], steps);
                lanes.escape[lane] = step < 0 ? -1 : lanes.steps + step;
            }
        }
    }
    std::memcpy(lanes.x, x, sizeof x);
}

// Any input at all, lane by lane, exactly as IterateLogisticMap does it.
void StepLanesGeneral(OrbitLanes& lanes, int steps, double* values) {
    for (int lane = 0; lane < kOrbitLanes; ++lane) {
        double x = lanes.x[lane];
        const double r = lanes.r[lane];
        for (int step = 0; step < steps; ++step) {
            if ((x < 0 || x > 1) && lanes.escape[lane] < 0) {
                lanes.escape[lane] = lanes.steps + step;
            }
            x = ClampToUnit(x);
            if (values != nullptr) {
                values[step * kOrbitLanes + lane] = x;
            }
            const double scaled = x * r;
            x = scaled * (1 - x);
        }
        lanes.x[lane] = x;
    }
}

}  // namespace

void StartOrbitLanes(OrbitLanes& lanes, double start) {
    // Clamping here changes nothing IterateLogisticMap would store (its first
    // step clamps the same way) and lets the fast loops start at once.
    const double x = ClampToUnit(start);
    const std::int32_t escape = start < 0 || start > 1 ? 0 : -1;
    for (int lane = 0; lane < kOrbitLanes; ++lane) {
        lanes.x[lane] = x;
        lanes.escape[lane] = escape;
    }
    lanes.steps = 0;
}

void AdvanceOrbitLanes(OrbitLanes& lanes, int steps) {
    switch (ChooseLoop(lanes)) {
        case Loop::Unclamped:
            StepLanes<false, false>(lanes, steps, nullptr);
            break;
        case Loop::ClampAbove:
            StepLanes<true, false>(lanes, steps, nullptr);
            break;
        case Loop::General:
            StepLanesGeneral(lanes, steps, nullptr);
            break;
    }
    // Counted here, not in the loops: a store to `lanes` beside the copy of x
    // made GCC spill the lanes' values in the recording loop.
    lanes.steps += steps;
}

void RecordOrbitLanes(OrbitLanes& lanes, int steps, double* values) {
    switch (ChooseLoop(lanes)) {
        case Loop::Unclamped:
            StepLanes<false, true>(lanes, steps, values);
            break;
        case Loop::ClampAbove:
            StepLanes<true, true>(lanes, steps, values);
            break;
        case Loop::General:
            StepLanesGeneral(lanes, steps, values);
            break;
    }
    lanes.steps += steps;
}

}  // namespace tarvel
