#include "map_lane_program.h"

#include <cmath>
#include <limits>

#include "lane_math.h"
#include "orbit_vectorise.h"

namespace tarvel {
namespace {

constexpr std::int32_t kXSlot = 0;
constexpr std::int32_t kRSlot = 1;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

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
    return lane_math::Select(lane_math::Mask(derivative != 0), factor * derivative, 0.0);
}

inline double Sign(double value) {
    return value > 0 ? 1.0 : (value < 0 ? -1.0 : 0.0);
}

// base^n of every lane by squaring, n negative too: the squarings are the
// same for every lane, so each is one pass over the lanes.
TARVEL_LANE_CLONES void ApplyWholePower(const double* __restrict base, std::int32_t n,
                                        double* __restrict out) {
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
    if (n < 0) {
        for (int lane = 0; lane < kOrbitLanes; ++lane) {
            out[lane] = 1 / out[lane];
        }
    }
}

// The kernel's value in every lane it covers, the library's in the others.
template <class Kernel, class Library>
TARVEL_LANE_CLONES void ApplyUnary(const double* __restrict a, double* __restrict out,
                                   Kernel kernel, Library library) {
    bool missed[kOrbitLanes];
    bool anyMissed = false;
    for (int lane = 0; lane < kOrbitLanes; ++lane) {
        const lane_math::LaneValue result = kernel(a[lane]);
        out[lane] = result.value;
        missed[lane] = !result.covered;
        anyMissed = anyMissed || !result.covered;
    }
    if (anyMissed) {
        for (int lane = 0; lane < kOrbitLanes; ++lane) {
            if (missed[lane]) {
                out[lane] = library(a[lane]);
            }
        }
    }
}

// base^exponent: the kernels for a positive base, the library otherwise.
TARVEL_LANE_CLONES void ApplyPower(const double* __restrict base, const double* __restrict exponent,
                                   double offset, double* __restrict out) {
    bool missed[kOrbitLanes];
    bool anyMissed = false;
    for (int lane = 0; lane < kOrbitLanes; ++lane) {
        const lane_math::LaneValue result =
            lane_math::PowPositive(base[lane], exponent[lane] + offset);
        out[lane] = result.value;
        missed[lane] = !(result.covered & (base[lane] > 0));
        anyMissed = anyMissed || missed[lane];
    }
    if (anyMissed) {
        for (int lane = 0; lane < kOrbitLanes; ++lane) {
            if (missed[lane]) {
                out[lane] = std::pow(base[lane], exponent[lane] + offset);
            }
        }
    }
}

lane_math::LaneValue SinCosineKernel(double a) {
    const lane_math::SinCosValue both = lane_math::SinCos(a);
    return {both.cos, both.covered};
}
lane_math::LaneValue TanKernel(double a) {
    const lane_math::LaneValue sine = lane_math::Sin(a);
    const lane_math::LaneValue cosine = lane_math::Cos(a);
    const bool covered = sine.covered & cosine.covered;
    return {sine.value / cosine.value, covered};
}
double SinLibrary(double a) {
    return std::sin(a);
}
double CosLibrary(double a) {
    return std::cos(a);
}
double TanLibrary(double a) {
    return std::tan(a);
}
double ExpLibrary(double a) {
    return std::exp(a);
}
double LogLibrary(double a) {
    return std::log(a);
}

// One operation over all lanes; `values` and `slopes` hold the slots.
template <bool kSlope>
TARVEL_LANE_CLONES void Execute(const MapLaneOperation& operation, double* values, double* slopes) {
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
    // Slopes that need a second pass of a kernel go through this.
    alignas(64) double factor[kOrbitLanes];

    switch (operation.op) {
        case MapOp::Add:
            for (int lane = 0; lane < kOrbitLanes; ++lane) {
                out[lane] = a[lane] + b[lane];
                if constexpr (kSlope) {
                    outSlope[lane] = aSlope[lane] + bSlope[lane];
                }
            }
            return;
        case MapOp::Subtract:
            for (int lane = 0; lane < kOrbitLanes; ++lane) {
                out[lane] = a[lane] - b[lane];
                if constexpr (kSlope) {
                    outSlope[lane] = aSlope[lane] - bSlope[lane];
                }
            }
            return;
        case MapOp::Multiply:
            for (int lane = 0; lane < kOrbitLanes; ++lane) {
                out[lane] = a[lane] * b[lane];
                if constexpr (kSlope) {
                    outSlope[lane] = Chain(b[lane], aSlope[lane]) + Chain(a[lane], bSlope[lane]);
                }
            }
            return;
        case MapOp::Divide:
            for (int lane = 0; lane < kOrbitLanes; ++lane) {
                out[lane] = a[lane] / b[lane];
                if constexpr (kSlope) {
                    // (a / b)' = (a' - (a / b) b') / b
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
                if constexpr (kSlope) {
                    ApplyWholePower(a, n - 1, factor);
                    for (int lane = 0; lane < kOrbitLanes; ++lane) {
                        outSlope[lane] = Chain(n * factor[lane], aSlope[lane]) + 0.0;
                    }
                }
                return;
            }
            ApplyPower(a, b, 0, out);
            if constexpr (kSlope) {
                // (a^b)' = b a^(b-1) a' + a^b ln(a) b'; the second part only
                // where the exponent varies, as ln(a) is NaN for a < 0.
                ApplyPower(a, b, -1, factor);
                for (int lane = 0; lane < kOrbitLanes; ++lane) {
                    factor[lane] *= b[lane];
                }
                alignas(64) double logarithm[kOrbitLanes];
                ApplyUnary(a, logarithm, lane_math::Log, LogLibrary);
                for (int lane = 0; lane < kOrbitLanes; ++lane) {
                    const double exponentSlope = lane_math::Select(
                        lane_math::Mask(bSlope[lane] != 0), out[lane] * logarithm[lane], 0.0);
                    outSlope[lane] =
                        Chain(factor[lane], aSlope[lane]) + Chain(exponentSlope, bSlope[lane]);
                }
            }
            return;
        case MapOp::Min:
        case MapOp::Max: {
            const bool min = operation.op == MapOp::Min;
            for (int lane = 0; lane < kOrbitLanes; ++lane) {
                // NaN passes on, as in MapProgram.
                const std::uint64_t left =
                    lane_math::Mask(min ? a[lane] <= b[lane] : a[lane] >= b[lane]);
                const double picked = lane_math::Select(left, a[lane], b[lane]);
                out[lane] =
                    lane_math::Select(lane_math::Mask(std::isnan(a[lane])), a[lane], picked);
                if constexpr (kSlope) {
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
                if constexpr (kSlope) {
                    outSlope[lane] = Chain(-1.0, aSlope[lane]);
                }
            }
            return;
        case MapOp::Sin:
            ApplyUnary(a, out, lane_math::Sin, SinLibrary);
            if constexpr (kSlope) {
                // From the sine's own reduction, as the sine map's slope.
                ApplyUnary(a, factor, SinCosineKernel, CosLibrary);
            }
            break;
        case MapOp::Cos:
            ApplyUnary(a, out, lane_math::Cos, CosLibrary);
            if constexpr (kSlope) {
                ApplyUnary(a, factor, lane_math::Sin, SinLibrary);
                for (int lane = 0; lane < kOrbitLanes; ++lane) {
                    factor[lane] = -factor[lane];
                }
            }
            break;
        case MapOp::Tan:
            ApplyUnary(a, out, TanKernel, TanLibrary);
            if constexpr (kSlope) {
                for (int lane = 0; lane < kOrbitLanes; ++lane) {
                    factor[lane] = 1 + out[lane] * out[lane];
                }
            }
            break;
        case MapOp::Exp:
            ApplyUnary(a, out, lane_math::Exp, ExpLibrary);
            if constexpr (kSlope) {
                for (int lane = 0; lane < kOrbitLanes; ++lane) {
                    factor[lane] = out[lane];
                }
            }
            break;
        case MapOp::Log:
            ApplyUnary(a, out, lane_math::Log, LogLibrary);
            if constexpr (kSlope) {
                for (int lane = 0; lane < kOrbitLanes; ++lane) {
                    factor[lane] = 1 / a[lane];
                }
            }
            break;
        case MapOp::Sqrt:
            for (int lane = 0; lane < kOrbitLanes; ++lane) {
                out[lane] = std::sqrt(a[lane]);
                if constexpr (kSlope) {
                    factor[lane] = 1 / (2 * out[lane]);
                }
            }
            break;
        case MapOp::Abs:
            for (int lane = 0; lane < kOrbitLanes; ++lane) {
                out[lane] = std::abs(a[lane]);
                if constexpr (kSlope) {
                    factor[lane] = Sign(a[lane]);
                }
            }
            break;
        default:
            for (int lane = 0; lane < kOrbitLanes; ++lane) {
                out[lane] = kNaN;
                outSlope[lane] = kNaN;
            }
            return;
    }
    // The unary functions: the slope at the operand times the operand's.
    if constexpr (kSlope) {
        for (int lane = 0; lane < kOrbitLanes; ++lane) {
            outSlope[lane] = Chain(factor[lane], aSlope[lane]);
        }
    }
}

}  // namespace

MapLaneProgram::MapLaneProgram(const MapProgram& program) {
    std::vector<std::int32_t> stack;
    std::vector<std::pair<std::int32_t, double>> constants;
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
                constants.emplace_back(slots, instruction.constant);
                stack.push_back(slots++);
                continue;
            case MapOp::X:
                stack.push_back(kXSlot);
                continue;
            case MapOp::R:
                stack.push_back(kRSlot);
                continue;
            default:
                break;
        }
        MapLaneOperation operation;
        operation.op = instruction.op;
        operation.right = -1;
        if (IsBinary(instruction.op)) {
            operation.right = stack.back();
            stack.pop_back();
        }
        operation.left = stack.back();
        stack.pop_back();
        double exponent = 0;
        if (operation.op == MapOp::Power && constantIn(operation.right, exponent) &&
            std::abs(exponent) <= kLaneWholePowerMost && exponent == std::trunc(exponent)) {
            operation.byWholePower = true;
            operation.wholePower = static_cast<std::int32_t>(exponent);
        }
        operation.result = slots++;
        stack.push_back(operation.result);
        m_operations.push_back(operation);
    }
    m_result = stack.size() == 1 ? stack.back() : -1;
    m_values.assign(static_cast<std::size_t>(slots) * kOrbitLanes, 0.0);
    m_slopes.assign(static_cast<std::size_t>(slots) * kOrbitLanes, 0.0);
    for (const auto& [slot, constant] : constants) {
        for (int lane = 0; lane < kOrbitLanes; ++lane) {
            Values(slot)[lane] = constant;
        }
    }
    for (int lane = 0; lane < kOrbitLanes; ++lane) {
        Slopes(kXSlot)[lane] = 1;  // dx/dx; r and the constants keep 0
    }
}

void MapLaneProgram::Run(const double* x, const double* r, double* value, double* slope) {
    if (m_result < 0) {
        for (int lane = 0; lane < kOrbitLanes; ++lane) {
            value[lane] = kNaN;
            if (slope != nullptr) {
                slope[lane] = kNaN;
            }
        }
        return;
    }
    for (int lane = 0; lane < kOrbitLanes; ++lane) {
        Values(kXSlot)[lane] = x[lane];
        Values(kRSlot)[lane] = r[lane];
    }
    for (const MapLaneOperation& operation : m_operations) {
        if (slope != nullptr) {
            Execute<true>(operation, m_values.data(), m_slopes.data());
        } else {
            Execute<false>(operation, m_values.data(), m_slopes.data());
        }
    }
    for (int lane = 0; lane < kOrbitLanes; ++lane) {
        value[lane] = Values(m_result)[lane];
        if (slope != nullptr) {
            slope[lane] = Slopes(m_result)[lane];
        }
    }
}

}  // namespace tarvel
