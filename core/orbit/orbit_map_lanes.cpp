/*
 * Steps a block of kOrbitLanes orbits in lock-step under the chosen map, optionally recording x
 * and f'(x). Start fixes each lane's widened interval, inner point and first x from lanes.r, so it
 * has to run before Advance or Record, and again when an r changes. Those two share Step, which
 * picks a kernel by map kind. The kernels select with masks instead of branching, turn a lane that
 * left its interval into NaN and count its steps inside; Step turns the counts into escape indices
 * and moves lanes.steps on.
 */
#include "orbit_map_lanes.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>

#include "lane_math.h"
#include "orbit_vectorise.h"

namespace tarvel {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi = std::numbers::pi;

// One step of one lane: f(x; r), df/dx when asked for, and whether the lane
// kernels covered it (if not, the scalar map takes the lane over).
struct LaneStep {
    double value;
    double slope;
    bool covered;
};

// The built-in maps' steps, each in the grouping of UnimodalMap::Evaluate.
struct LogisticStep {
    // Without kSlope the returned slope is a placeholder: StepBuiltIn passes its kRecord as kSlope
    // and stores slopes only when that is true. The same holds for the other built-in steps.
    template <bool kSlope>
    LaneStep Step(double x, double r) const {
        return {r * x * (1 - x), kSlope ? r * (1 - 2 * x) : 0.0, true};
    }
};

// Inside the interval (or at its inner point) the angle pi x lies in
// [0, pi], give or take the slack: always covered.
struct SineStep {
    template <bool kSlope>
    LaneStep Step(double x, double r) const {
        if constexpr (kSlope) {
            const lane_math::SinCosPair angle = lane_math::SinCosOfHalfTurn(kPi * x);
            return {r * angle.sin, r * kPi * angle.cos, true};
        }
        return {r * lane_math::SinOfHalfTurn(kPi * x), 0.0, true};
    }
};

// r times the smaller of x and 1 - x, so the slope is r left of the peak and -r right of it; at
// exactly 0.5, where the tent has no derivative, it is given as 0. For x = 0.75 and r = 1.5 the
// value is 0.375 and the slope -1.5.
struct TentStep {
    template <bool kSlope>
    LaneStep Step(double x, double r) const {
        const double mirrored = 1 - x;
        const double low = x <= mirrored ? x : mirrored;
        const double slope = x < 0.5 ? r : (x > 0.5 ? -r : 0.0);
        return {r * low, kSlope ? slope : 0.0, true};
    }
};

// r (1 - |2x - 1|^z), with the chain rule's factor 2 in the slope. For x = 0.75, z = 2 and r = 1
// the distance is 0.5, the value 0.75 and the slope -2.
struct PowerStep {
    double z;
    template <bool kSlope>
    LaneStep Step(double x, double r) const {
        const double offset = 2 * x - 1;
        const double distance = std::abs(offset);
        // At the top, distance 0, the logarithm is not covered: the scalar
        // map takes that lane.
        const lane_math::LaneValue lift = lane_math::PowPositive(distance, z);
        if constexpr (kSlope) {
            const lane_math::LaneValue below = lane_math::PowPositive(distance, z - 1);
            const double sign = offset > 0 ? 1.0 : (offset < 0 ? -1.0 : 0.0);
            // The scalar map replaces value and slope together, so one uncovered power hands over
            // the whole step.
            const bool covered = lane_math::Both(lift.covered, below.covered);
            return {r * (1 - lift.value), -r * z * below.value * sign * 2, covered};
        }
        return {r * (1 - lift.value), 0.0, lift.covered};
    }
};

struct RickerStep {
    template <bool kSlope>
    LaneStep Step(double x, double r) const {
        // The slope of x e^(r (1 - x)) is the same exponential times 1 - r x, so one Exp serves
        // both.
        const lane_math::LaneValue growth = lane_math::Exp(r * (1 - x));
        return {x * growth.value, kSlope ? growth.value * (1 - r * x) : 0.0, growth.covered};
    }
};

struct Bounds {
    const double* low;
    const double* high;
    const double* inner;
};

// `steps` steps of a built-in map; `inside` counts each lane's steps inside
// its interval, which come before its escape.
template <class Map, bool kRecord>
TARVEL_WIDE_LANE_CLONES void StepBuiltIn(const Map map, const UnimodalMap& scalar, Bounds bounds,
                                         OrbitLanes& lanes, int steps, double* __restrict values,
                                         double* __restrict slopes, std::int64_t* inside) {
    alignas(64) double x[kOrbitLanes];
    alignas(64) double r[kOrbitLanes];
    std::memcpy(x, lanes.x, sizeof x);
    std::memcpy(r, lanes.r, sizeof r);
    for (int step = 0; step < steps; ++step) {
        alignas(64) double at[kOrbitLanes];
        alignas(64) double slope[kOrbitLanes];
        alignas(64) std::int64_t missed[kOrbitLanes];
        std::int64_t anyMissed = 0;
        for (int lane = 0; lane < kOrbitLanes; ++lane) {
            const double value = x[lane];
            // A comparison with NaN is false, so a lane once set to NaN stays outside for good.
            const std::uint64_t in = lane_math::Mask(
                lane_math::Both(value >= bounds.low[lane], value <= bounds.high[lane]));
            // A lane outside is still evaluated, at its inner point, so that all lanes run the
            // same arithmetic; the result is dropped below.
            at[lane] = lane_math::Select(in, value, bounds.inner[lane]);
            const LaneStep next = map.template Step<kRecord>(at[lane], r[lane]);
            if constexpr (kRecord) {
                // The row holds x before this step: right after Start, row 0 is x(0), and the x
                // reached by the last step is left for the next call to record.
                values[step * kOrbitLanes + lane] = lane_math::Select(in, value, kNaN);
                slope[lane] = lane_math::Select(in, next.slope, kNaN);
            }
            x[lane] = lane_math::Select(in, next.value, kNaN);
            inside[lane] += static_cast<std::int64_t>(in & 1);
            // Masked with `in`: an escaped lane's uncovered result must not count, or the scalar
            // map would overwrite its NaN and bring the orbit back.
            missed[lane] = static_cast<std::int64_t>(in & lane_math::Mask(!next.covered) & 1);
            anyMissed |= missed[lane];
        }
        if (anyMissed != 0) {
            for (int lane = 0; lane < kOrbitLanes; ++lane) {
                if (missed[lane] != 0) {
                    const MapDual<double> exact = scalar.Evaluate(at[lane], r[lane]);
                    x[lane] = exact.value;
                    slope[lane] = exact.dx;
                }
            }
        }
        // Copied only now, so that the slopes just taken from the scalar map are the ones stored.
        // The recorded values need no such repair, being the x before the step.
        if constexpr (kRecord) {
            std::memcpy(slopes + step * kOrbitLanes, slope, sizeof slope);
        }
    }
    std::memcpy(lanes.x, x, sizeof x);
}

// `steps` steps of a typed formula, its program run once per step over all
// lanes.
template <bool kRecord>
TARVEL_WIDE_LANE_CLONES void StepFormula(MapLaneProgram& program, Bounds bounds, OrbitLanes& lanes,
                                         int steps, double* __restrict values,
                                         double* __restrict slopes, std::int64_t* inside) {
    alignas(64) double x[kOrbitLanes];
    std::memcpy(x, lanes.x, sizeof x);
    // r does not change during the call, so it is loaded once; X() is the program's input,
    // refilled at each step.
    program.SetR(lanes.r);
    double* __restrict at = program.X();
    for (int step = 0; step < steps; ++step) {
        // The masks are kept in an array because the program runs between the loop that tests the
        // lanes and the loop that uses its results.
        alignas(64) std::uint64_t in[kOrbitLanes];
        for (int lane = 0; lane < kOrbitLanes; ++lane) {
            const double value = x[lane];
            in[lane] = lane_math::Mask(
                lane_math::Both(value >= bounds.low[lane], value <= bounds.high[lane]));
            at[lane] = lane_math::Select(in[lane], value, bounds.inner[lane]);
            inside[lane] += static_cast<std::int64_t>(in[lane] & 1);
        }
        program.Run(kRecord);
        const double* __restrict next = program.Value();
        const double* __restrict nextSlope = program.Slope();
        for (int lane = 0; lane < kOrbitLanes; ++lane) {
            if constexpr (kRecord) {
                // Has to read x[lane] before the assignment below replaces it with the next value.
                values[step * kOrbitLanes + lane] = lane_math::Select(in[lane], x[lane], kNaN);
                slopes[step * kOrbitLanes + lane] =
                    lane_math::Select(in[lane], nextSlope[lane], kNaN);
            }
            x[lane] = lane_math::Select(in[lane], next[lane], kNaN);
        }
    }
    std::memcpy(lanes.x, x, sizeof x);
}

}  // namespace

OrbitMapLanes::OrbitMapLanes(const UnimodalMap& map) : m_map(map) {
    if (map.Kind() == MapKind::Formula && map.Program() != nullptr) {
        m_program.emplace(*map.Program());
    }
}

void OrbitMapLanes::Start(OrbitLanes& lanes, double start) {
    for (int lane = 0; lane < kOrbitLanes; ++lane) {
        const MapInterval interval = m_map.XInterval(lanes.r[lane]);
        const double width = interval.high - interval.low;
        // An infinite width would make the slack infinite and push a finite end out to infinity
        // too, and half of it would carry the inner point there; so such a lane gets no slack and
        // its low end as inner point. For [0, 1] the bounds become -1e-12 and 1 + 1e-12, the inner
        // point 0.5.
        const double slack = std::isfinite(width) ? width * kOrbitEscapeSlack : 0.0;
        m_low[lane] = interval.low - slack;
        m_high[lane] = interval.high + slack;
        m_inner[lane] = std::isfinite(width) ? interval.low + width / 2 : interval.low;
        // A formula without a program has no value anywhere.
        lanes.x[lane] = m_map.Kind() == MapKind::Formula && !m_program ? kNaN : start;
        lanes.escape[lane] = -1;
    }
    lanes.steps = 0;
}

void OrbitMapLanes::Advance(OrbitLanes& lanes, int steps) {
    // The null buffers are never touched: the writes to them are compiled only for kRecord.
    Step<false>(lanes, steps, nullptr, nullptr);
}

void OrbitMapLanes::Record(OrbitLanes& lanes, int steps, double* values, double* slopes) {
    Step<true>(lanes, steps, values, slopes);
}

template <bool kRecord>
void OrbitMapLanes::Step(OrbitLanes& lanes, int steps, double* values, double* slopes) {
    const Bounds bounds{m_low, m_high, m_inner};
    alignas(64) std::int64_t inside[kOrbitLanes] = {};
    switch (m_map.Kind()) {
        case MapKind::Logistic:
            StepBuiltIn<LogisticStep, kRecord>({}, m_map, bounds, lanes, steps, values, slopes,
                                               inside);
            break;
        case MapKind::Sine:
            StepBuiltIn<SineStep, kRecord>({}, m_map, bounds, lanes, steps, values, slopes, inside);
            break;
        case MapKind::Tent:
            StepBuiltIn<TentStep, kRecord>({}, m_map, bounds, lanes, steps, values, slopes, inside);
            break;
        case MapKind::Power:
            StepBuiltIn<PowerStep, kRecord>({m_map.Exponent()}, m_map, bounds, lanes, steps, values,
                                            slopes, inside);
            break;
        case MapKind::Ricker:
            StepBuiltIn<RickerStep, kRecord>({}, m_map, bounds, lanes, steps, values, slopes,
                                             inside);
            break;
        case MapKind::Formula:
            if (m_program) {
                StepFormula<kRecord>(*m_program, bounds, lanes, steps, values, slopes, inside);
            } else {
                // Every lane escaped at its start (Start): this only records NaN.
                StepBuiltIn<LogisticStep, kRecord>({}, m_map, bounds, lanes, steps, values, slopes,
                                                   inside);
            }
            break;
    }
    // A lane is inside its interval up to its escape and outside from there
    // on (NaN never is inside), so its steps inside say where it left.
    for (int lane = 0; lane < kOrbitLanes; ++lane) {
        // Only the first escape is kept. With lanes.steps = 100, steps = 50 and 20 of them inside,
        // the escape is 120. If all 50 were inside but x(150) is not, nothing is set yet: the next
        // call counts 0 inside and sets 150.
        if (lanes.escape[lane] < 0 && inside[lane] < steps) {
            lanes.escape[lane] = lanes.steps + static_cast<std::int32_t>(inside[lane]);
        }
    }
    // Moved on only after the loop, which needs the index of this call's first step.
    lanes.steps += steps;
}

}  // namespace tarvel
