/*
 * Runs a map's formula on kOrbitLanes values of x and r at once, with the derivative by x on
 * request. The constructor turns the stack code of a MapProgram into a list of operations on
 * numbered slots, each slot a row of one double per lane, and marks which slopes are known
 * beforehand. Run then hands the operations in order to Execute, which reads the operands' rows
 * and writes the result's. SetR must have filled r's row, and x's row must hold the current
 * points, before a run. The rows belong to the object, so it serves one run at a time.
 */
#include "map_lane_program.h"

#include <cmath>
#include <limits>

#include "lane_math.h"
#include "orbit_vectorise.h"

namespace tarvel {
namespace {

// The slots of x and r come first in every program; the constructor's slot counter and its list of
// slopes start from these two.
constexpr std::int32_t kX = 0;
constexpr std::int32_t kR = 1;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Decides how many operands the constructor takes off its stack. A two-operand operation left out
// here would take only one, and the value left over would make the whole program count as invalid.
bool IsBinary(MapOp op) {
    switch (op) {
        case MapOp::Add:
        case MapOp::Subtract:
        case MapOp::Multiply:
        case MapOp::Divide:
        case MapOp::Power:
        case MapOp::Min:
        case MapOp::Max:
            return true;
        default:
            return false;
    }
}

// MapDual's ChainFactor, lane by lane; selects as lane_math::Select, so that
// the loops stay free of branches.
inline double Chain(double factor, double derivative) {
    // The product is computed in every lane and dropped where the derivative is 0, so an infinite
    // factor times 0 does not leave a NaN behind.
    return lane_math::Select(lane_math::Mask(derivative != 0), factor * derivative, 0.0);
}

// The slope of the absolute value, with 0 chosen at the kink, where it has none.
inline double Sign(double value) {
    return value > 0 ? 1.0 : (value < 0 ? -1.0 : 0.0);
}

// base^n of every lane by squaring, n negative too: the squarings are the
// same for every lane, so each is one pass over the lanes.
TARVEL_WIDE_LANE_CLONES void ApplyWholePower(const double* __restrict base, std::int32_t n,
                                             double* __restrict out) {
    // A working copy, as the base is only read. For n = 5, binary 101, out takes base at the first
    // bit, skips base^2 at the second and takes base^4 at the third. n = 0 leaves 1 for every
    // base, as std::pow does. `out` must not be `base`: it is set to 1 before the base is read.
    alignas(64) double square[kOrbitLanes];
    for (int lane = 0; lane < kOrbitLanes; ++lane) {
        out[lane] = 1;
        square[lane] = base[lane];
    }
    for (std::int32_t rest = n < 0 ? -n : n; rest > 0; rest >>= 1) {
        if ((rest & 1) != 0) {
            for (int lane = 0; lane < kOrbitLanes; ++lane) {
                out[lane] *= square[lane];
            }
        }
        for (int lane = 0; lane < kOrbitLanes; ++lane) {
            square[lane] *= square[lane];
        }
    }
    // A negative power is the reciprocal of the positive one, so the base's own reciprocal is
    // never rounded and then multiplied up.
    if (n < 0) {
        for (int lane = 0; lane < kOrbitLanes; ++lane) {
            out[lane] = 1 / out[lane];
        }
    }
}

// The kernel's value in every lane it covers, the library's in the others.
// `Function` names both: Function::Kernel and Function::Library.
template <class Function>
TARVEL_WIDE_LANE_CLONES void ApplyUnary(const double* __restrict a, double* __restrict out) {
    // Flags as wide as a double, so that they fill vectors lane for lane with the values. The
    // first loop only gathers them; the library calls wait for a second loop, which is skipped
    // when the kernel covered every lane.
    alignas(64) std::int64_t missed[kOrbitLanes];
    std::int64_t anyMissed = 0;
    for (int lane = 0; lane < kOrbitLanes; ++lane) {
        const lane_math::LaneValue result = Function::Kernel(a[lane]);
        out[lane] = result.value;
        missed[lane] = result.covered ? 0 : 1;
        anyMissed |= missed[lane];
    }
    if (anyMissed != 0) {
        for (int lane = 0; lane < kOrbitLanes; ++lane) {
            if (missed[lane] != 0) {
                out[lane] = Function::Library(a[lane]);
            }
        }
    }
}

struct SinFunction {
    static lane_math::LaneValue Kernel(double a) { return lane_math::Sin(a); }
    static double Library(double a) { return std::sin(a); }
};
struct CosFunction {
    static lane_math::LaneValue Kernel(double a) { return lane_math::Cos(a); }
    static double Library(double a) { return std::cos(a); }
};
struct TanFunction {
    static lane_math::LaneValue Kernel(double a) {
        const lane_math::LaneValue sine = lane_math::Sin(a);
        const lane_math::LaneValue cosine = lane_math::Cos(a);
        // The quotient counts only if both parts are covered; otherwise the lane goes to std::tan
        // as a whole.
        const bool covered = lane_math::Both(sine.covered, cosine.covered);
        return {sine.value / cosine.value, covered};
    }
    static double Library(double a) { return std::tan(a); }
};
struct ExpFunction {
    static lane_math::LaneValue Kernel(double a) { return lane_math::Exp(a); }
    static double Library(double a) { return std::exp(a); }
};
struct LogFunction {
    static lane_math::LaneValue Kernel(double a) { return lane_math::Log(a); }
    static double Library(double a) { return std::log(a); }
};

// The sine and, from the same reduction, its slope: as the sine map's step.
TARVEL_WIDE_LANE_CLONES void ApplySinCos(const double* __restrict a, double* __restrict out,
                                         double* __restrict slope) {
    alignas(64) std::int64_t missed[kOrbitLanes];
    std::int64_t anyMissed = 0;
    for (int lane = 0; lane < kOrbitLanes; ++lane) {
        const lane_math::SinCosValue both = lane_math::SinCos(a[lane]);
        out[lane] = both.sin;
        slope[lane] = both.cos;
        missed[lane] = both.covered ? 0 : 1;
        anyMissed |= missed[lane];
    }
    if (anyMissed != 0) {
        for (int lane = 0; lane < kOrbitLanes; ++lane) {
            if (missed[lane] != 0) {
                out[lane] = std::sin(a[lane]);
                slope[lane] = std::cos(a[lane]);
            }
        }
    }
}

// base^exponent: the kernels for a positive base, the library otherwise.
TARVEL_WIDE_LANE_CLONES void ApplyPower(const double* __restrict base,
                                        const double* __restrict exponent, double offset,
                                        double* __restrict out) {
    // `offset` is added to every exponent, so that the slope's a^(b-1) needs no second row of
    // exponents. The test base > 0 fails for zero, negative and NaN bases alike, and std::pow
    // settles those: (-2)^3 is -8 there, and (-2)^0.5 is NaN.
    alignas(64) std::int64_t missed[kOrbitLanes];
    std::int64_t anyMissed = 0;
    for (int lane = 0; lane < kOrbitLanes; ++lane) {
        const lane_math::LaneValue result =
            lane_math::PowPositive(base[lane], exponent[lane] + offset);
        out[lane] = result.value;
        missed[lane] = lane_math::Both(result.covered, base[lane] > 0) ? 0 : 1;
        anyMissed |= missed[lane];
    }
    if (anyMissed != 0) {
        for (int lane = 0; lane < kOrbitLanes; ++lane) {
            if (missed[lane] != 0) {
                out[lane] = std::pow(base[lane], exponent[lane] + offset);
            }
        }
    }
}

// One operation over all lanes; `values` and `slopes` hold the slots. With
// kSlope the result's slope too, unless it is known to be 0.
template <bool kSlope>
TARVEL_WIDE_LANE_CLONES void Execute(const MapLaneOperation& operation, double* values,
                                     double* slopes) {
    // A slot's row starts at its number times kOrbitLanes. The result has a slot of its own,
    // numbered after its operands, which is what lets the pointers be declared __restrict.
    const auto slot = [](double* slots, std::int32_t at) { return slots + at * kOrbitLanes; };
    double* __restrict out = slot(values, operation.result);
    double* __restrict outSlope = slot(slopes, operation.result);
    const double* __restrict a = slot(values, operation.left);
    const double* __restrict aSlope = slot(slopes, operation.left);
    // A unary operation reads its operand as the right one too; it never
    // uses it.
    const std::int32_t rightSlot = operation.right < 0 ? operation.left : operation.right;
    const double* __restrict b = slot(values, rightSlot);
    const double* __restrict bSlope = slot(slopes, rightSlot);
    // When the slope is known to be 0 nothing is written: the row still holds the zeros the
    // constructor put there.
    const bool slope = kSlope && operation.slope != MapLaneSlope::Zero;
    // A unary function's slope at its operand, times the operand's below.
    alignas(64) double factor[kOrbitLanes];

    // The two-operand cases write their own slopes and return. The one-operand cases leave the
    // function's slope in `factor` and break, to share the chain rule after the switch.
    switch (operation.op) {
        case MapOp::Add:
            for (int lane = 0; lane < kOrbitLanes; ++lane) {
                out[lane] = a[lane] + b[lane];
            }
            if (slope) {
                for (int lane = 0; lane < kOrbitLanes; ++lane) {
                    outSlope[lane] = aSlope[lane] + bSlope[lane];
                }
            }
            return;
        case MapOp::Subtract:
            for (int lane = 0; lane < kOrbitLanes; ++lane) {
                out[lane] = a[lane] - b[lane];
            }
            if (slope) {
                for (int lane = 0; lane < kOrbitLanes; ++lane) {
                    outSlope[lane] = aSlope[lane] - bSlope[lane];
                }
            }
            return;
        case MapOp::Multiply:
            for (int lane = 0; lane < kOrbitLanes; ++lane) {
                out[lane] = a[lane] * b[lane];
            }
            // Past this return at least one operand has a slope, so the branches below need not
            // deal with two known zeros.
            if (!slope) {
                return;
            }
            // (a b)' = b a' + a b', a part with a known 0 left out and a
            // known 1 not multiplied.
            if (operation.leftSlope == MapLaneSlope::Zero) {
                // The left factor does not depend on x. In r * x the right one is x itself, so the
                // slope is just r, copied without a multiplication.
                for (int lane = 0; lane < kOrbitLanes; ++lane) {
                    outSlope[lane] = operation.rightSlope == MapLaneSlope::One
                                         ? a[lane]
                                         : Chain(a[lane], bSlope[lane]);
                }
            } else if (operation.rightSlope == MapLaneSlope::Zero) {
                for (int lane = 0; lane < kOrbitLanes; ++lane) {
                    outSlope[lane] = operation.leftSlope == MapLaneSlope::One
                                         ? b[lane]
                                         : Chain(b[lane], aSlope[lane]);
                }
            } else {
                for (int lane = 0; lane < kOrbitLanes; ++lane) {
                    outSlope[lane] = Chain(b[lane], aSlope[lane]) + Chain(a[lane], bSlope[lane]);
                }
            }
            return;
        case MapOp::Divide:
            for (int lane = 0; lane < kOrbitLanes; ++lane) {
                out[lane] = a[lane] / b[lane];
            }
            if (slope) {
                // (a / b)' = (a' - (a / b) b') / b
                for (int lane = 0; lane < kOrbitLanes; ++lane) {
                    // The quotient already in `out` is used again. With a = 6, b = 3 and both
                    // slopes 1, out is 2 and the slope 1/3 - 2/3 = -1/3.
                    const double inverse = 1 / b[lane];
                    outSlope[lane] =
                        Chain(inverse, aSlope[lane]) - Chain(out[lane] * inverse, bSlope[lane]);
                }
            }
            return;
        case MapOp::Power:
            if (operation.byWholePower) {
                const std::int32_t n = operation.wholePower;
                ApplyWholePower(a, n, out);
                if (slope) {
                    // The power rule n a^(n-1) a': for a = 2 and n = 3 the factor is 4 and the
                    // slope 12 times the operand's.
                    ApplyWholePower(a, n - 1, factor);
                    for (int lane = 0; lane < kOrbitLanes; ++lane) {
                        outSlope[lane] = Chain(n * factor[lane], aSlope[lane]);
                    }
                }
                return;
            }
            ApplyPower(a, b, 0, out);
            if (slope) {
                // (a^b)' = b a^(b-1) a' + a^b ln(a) b'; the second part only
                // where the exponent varies, as ln(a) is NaN for a < 0.
                ApplyPower(a, b, -1, factor);
                alignas(64) double logarithm[kOrbitLanes];
                ApplyUnary<LogFunction>(a, logarithm);
                for (int lane = 0; lane < kOrbitLanes; ++lane) {
                    // For 2^x at x = 3 this is 8 ln 2, about 5.55, and the first part falls away
                    // because the base has slope 0. With a fixed exponent bSlope is 0, and this
                    // part falls away instead.
                    const double exponentSlope = lane_math::Select(
                        lane_math::Mask(bSlope[lane] != 0), out[lane] * logarithm[lane], 0.0);
                    outSlope[lane] = Chain(factor[lane] * b[lane], aSlope[lane]) +
                                     Chain(exponentSlope, bSlope[lane]);
                }
            }
            return;
        case MapOp::Min:
        case MapOp::Max: {
            const bool min = operation.op == MapOp::Min;
            for (int lane = 0; lane < kOrbitLanes; ++lane) {
                // NaN passes on, as in MapProgram, and so does its slope.
                const std::uint64_t left =
                    lane_math::Mask(min ? a[lane] <= b[lane] : a[lane] >= b[lane]);
                // A comparison with NaN is false and picks b. That passes on a NaN in b but would
                // lose one in a, hence the second select. On a tie the left operand gives both the
                // value and the slope.
                const double picked = lane_math::Select(left, a[lane], b[lane]);
                out[lane] =
                    lane_math::Select(lane_math::Mask(std::isnan(a[lane])), a[lane], picked);
                if (slope) {
                    const double pickedSlope = lane_math::Select(left, aSlope[lane], bSlope[lane]);
                    outSlope[lane] = lane_math::Select(lane_math::Mask(std::isnan(out[lane])),
                                                       out[lane], pickedSlope);
                }
            }
            return;
        }
        case MapOp::Negate:
            for (int lane = 0; lane < kOrbitLanes; ++lane) {
                out[lane] = -a[lane];
                factor[lane] = -1;
            }
            break;
        case MapOp::Sin:
            if (slope) {
                // One call gives the sine and the cosine, which is its slope; without the slope
                // the plain sine is enough.
                ApplySinCos(a, out, factor);
            } else {
                ApplyUnary<SinFunction>(a, out);
            }
            break;
        case MapOp::Cos:
            ApplyUnary<CosFunction>(a, out);
            if (slope) {
                // The slope of the cosine is minus the sine, taken by a second pass over the
                // operands only when it is asked for.
                ApplyUnary<SinFunction>(a, factor);
                for (int lane = 0; lane < kOrbitLanes; ++lane) {
                    factor[lane] = -factor[lane];
                }
            }
            break;
        case MapOp::Tan:
            ApplyUnary<TanFunction>(a, out);
            // 1 + tan^2 is the tangent's slope, so the value at hand gives it without another
            // kernel. It is filled even when no slope is wanted, as it costs only arithmetic.
            for (int lane = 0; lane < kOrbitLanes; ++lane) {
                factor[lane] = 1 + out[lane] * out[lane];
            }
            break;
        case MapOp::Exp:
            ApplyUnary<ExpFunction>(a, out);
            for (int lane = 0; lane < kOrbitLanes; ++lane) {
                // The exponential is its own slope.
                factor[lane] = out[lane];
            }
            break;
        case MapOp::Log:
            ApplyUnary<LogFunction>(a, out);
            for (int lane = 0; lane < kOrbitLanes; ++lane) {
                factor[lane] = 1 / a[lane];
            }
            break;
        case MapOp::Sqrt:
            for (int lane = 0; lane < kOrbitLanes; ++lane) {
                out[lane] = std::sqrt(a[lane]);
            }
            if (slope) {
                for (int lane = 0; lane < kOrbitLanes; ++lane) {
                    // Half the reciprocal of the root just found; at 0 it is infinite, and Chain
                    // keeps that away from lanes whose operand has slope 0.
                    factor[lane] = 1 / (2 * out[lane]);
                }
            }
            break;
        case MapOp::Abs:
            for (int lane = 0; lane < kOrbitLanes; ++lane) {
                out[lane] = std::abs(a[lane]);
                factor[lane] = Sign(a[lane]);
            }
            break;
        default:
            // An operation with no case above gives NaN, value and slope, instead of leaving the
            // row as it was.
            for (int lane = 0; lane < kOrbitLanes; ++lane) {
                out[lane] = kNaN;
                outSlope[lane] = kNaN;
            }
            return;
    }
    // The unary functions: the slope at the operand times the operand's.
    if (slope) {
        for (int lane = 0; lane < kOrbitLanes; ++lane) {
            // A known slope of 1 means that the operand is x itself, so the factor is already the
            // answer.
            outSlope[lane] = operation.leftSlope == MapLaneSlope::One
                                 ? factor[lane]
                                 : Chain(factor[lane], aSlope[lane]);
        }
    }
}

}  // namespace

// Walks the code with a stack of slot numbers in place of values. For r x * 1 x - *, the first
// product goes to slot 2, the constant 1 to slot 3, the difference to slot 4 and the last product,
// the result, to slot 5.
MapLaneProgram::MapLaneProgram(const MapProgram& program) {
    std::vector<std::int32_t> stack;
    std::vector<std::pair<std::int32_t, double>> constants;
    // Indexed by slot, so an entry must be added for each slot handed out in the loop below.
    std::vector<MapLaneSlope> slopeOf = {MapLaneSlope::One, MapLaneSlope::Zero};  // kX, kR
    std::int32_t slots = 2;
    const auto constantIn = [&constants](std::int32_t slot, double& value) {
        for (const auto& [at, constant] : constants) {
            if (at == slot) {
                value = constant;
                return true;
            }
        }
        return false;
    };
    // The code is a valid program of one result, or empty (MapProgram).
    for (const MapInstruction& instruction : program.Code()) {
        switch (instruction.op) {
            case MapOp::Constant:
                // The constant waits in a list, because the rows can be sized only once all slots
                // are counted. Equal constants each get a slot.
                constants.emplace_back(slots, instruction.constant);
                slopeOf.push_back(MapLaneSlope::Zero);
                stack.push_back(slots++);
                continue;
            case MapOp::X:
                stack.push_back(kX);
                continue;
            case MapOp::R:
                stack.push_back(kR);
                continue;
            default:
                break;
        }
        MapLaneOperation operation;
        operation.op = instruction.op;
        operation.right = -1;
        if (IsBinary(instruction.op)) {
            // The right operand was pushed last, so it comes off first; the other way round,
            // differences, quotients and powers would be reversed.
            operation.right = stack.back();
            stack.pop_back();
        }
        operation.left = stack.back();
        stack.pop_back();
        double exponent = 0;
        // Only an exponent written as a constant is recognised: x^2 is squared, while x^0.5, x^r
        // and an exponent that is itself computed take the general power. A NaN exponent fails the
        // comparison and stays general too.
        if (operation.op == MapOp::Power && constantIn(operation.right, exponent) &&
            std::abs(exponent) <= kLaneWholePowerMost && exponent == std::trunc(exponent)) {
            operation.byWholePower = true;
            operation.wholePower = static_cast<std::int32_t>(exponent);
        }
        operation.leftSlope = slopeOf[operation.left];
        operation.rightSlope = operation.right < 0 ? MapLaneSlope::Zero : slopeOf[operation.right];
        const bool constant =
            operation.leftSlope == MapLaneSlope::Zero && operation.rightSlope == MapLaneSlope::Zero;
        // A result has slope 0 only if neither operand depends on x. Otherwise it varies, even for
        // x + 1, whose slope is 1: One is kept for x's own slot.
        operation.slope = constant ? MapLaneSlope::Zero : MapLaneSlope::Varies;
        slopeOf.push_back(operation.slope);
        operation.result = slots++;
        stack.push_back(operation.result);
        m_operations.push_back(operation);
    }
    // The code is empty when it was not a valid program: then the result is
    // a slot of NaN.
    const bool valid = stack.size() == 1;
    // Anything but exactly one value left on the stack is invalid; the result then gets a slot
    // that no operation writes, so its NaN lasts through every run.
    m_result = valid ? stack.back() : slots++;
    m_values.assign(static_cast<std::size_t>(slots) * kOrbitLanes, 0.0);
    // These zeros are relied on: Execute leaves the slope row of a result that does not depend on
    // x untouched, and later operations may read it.
    m_slopes.assign(static_cast<std::size_t>(slots) * kOrbitLanes, 0.0);
    // Written once for all runs, as each operation writes only to its own result slot.
    for (const auto& [slot, constant] : constants) {
        for (int lane = 0; lane < kOrbitLanes; ++lane) {
            Values(slot)[lane] = constant;
        }
    }
    for (int lane = 0; lane < kOrbitLanes; ++lane) {
        Slopes(kX)[lane] = 1;  // dx/dx; r and the constants keep 0
        if (!valid) {
            Values(m_result)[lane] = kNaN;
            Slopes(m_result)[lane] = kNaN;
        }
    }
}

// Stays in force over any number of runs until set again, since no operation writes to r's slot.
void MapLaneProgram::SetR(const double* r) {
    for (int lane = 0; lane < kOrbitLanes; ++lane) {
        Values(kR)[lane] = r[lane];
    }
}

// The operations stand in the order of the code, so each operand is ready before it is read.
// Whether slopes are wanted is a template argument, which keeps that test out of the lane loops. A
// run without slopes does not refresh them, so they are current only after a run with them.
void MapLaneProgram::Run(bool withSlope) {
    for (const MapLaneOperation& operation : m_operations) {
        if (withSlope) {
            Execute<true>(operation, m_values.data(), m_slopes.data());
        } else {
            Execute<false>(operation, m_values.data(), m_slopes.data());
        }
    }
}

}  // namespace tarvel
