/*
 * Checks postfix programs once when they are built and then runs them on a fixed-size stack,
 * either on plain values or on dual numbers that carry the derivatives by x and r. The constructor
 * keeps code only if StackNeed accepts it, and the two interpreters rely on that instead of
 * testing bounds at each step. Both take their values from the same unary and binary helpers, so f
 * is computed the same way with and without derivatives. Refused code leaves an empty program,
 * which both answer with NaN.
 */
#include "map_program.h"

#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace tarvel {

namespace {

// What is not listed counts as unary. A new operation that pushes a value or takes two operands
// must be added here, or StackNeed and both interpreters will misplace the stack.
int Arity(MapOp op) {
    switch (op) {
        case MapOp::Constant:
        case MapOp::X:
        case MapOp::R:
            return 0;
        case MapOp::Add:
        case MapOp::Subtract:
        case MapOp::Multiply:
        case MapOp::Divide:
        case MapOp::Power:
        case MapOp::Min:
        case MapOp::Max:
            return 2;
        default:
            return 1;
    }
}

template <class Real>
Real ConstantOf(const MapInstruction& instruction) {
    // Where long double has the size of double, both types use the double constant, so they see
    // the same value.
    if constexpr (sizeof(Real) == sizeof(double)) {
        return static_cast<Real>(instruction.constant);
    } else {
        return static_cast<Real>(instruction.constantLong);
    }
}

// min and max that pass NaN on, where std::fmin would drop it.
template <class Real>
bool PicksLeft(MapOp op, Real left, Real right) {
    // A tie picks the left operand, and with it the left operand's derivatives in BinaryDual.
    return op == MapOp::Min ? left <= right : left >= right;
}

template <class Real>
Real Sign(Real value) {
    // Zero at zero, which gives abs the slope 0 at its kink.
    return value > 0 ? Real(1) : (value < 0 ? Real(-1) : Real(0));
}

template <class Real>
Real UnaryValue(MapOp op, Real a) {
    switch (op) {
        case MapOp::Negate:
            return -a;
        case MapOp::Sin:
            return std::sin(a);
        case MapOp::Cos:
            return std::cos(a);
        case MapOp::Tan:
            return std::tan(a);
        case MapOp::Exp:
            return std::exp(a);
        case MapOp::Log:
            return std::log(a);
        case MapOp::Sqrt:
            return std::sqrt(a);
        case MapOp::Abs:
            return std::abs(a);
        default:
            return std::numeric_limits<Real>::quiet_NaN();
    }
}

// The operands' order counts: a is the one pushed first, so x r - is x minus r.
template <class Real>
Real BinaryValue(MapOp op, Real a, Real b) {
    switch (op) {
        case MapOp::Add:
            return a + b;
        case MapOp::Subtract:
            return a - b;
        case MapOp::Multiply:
            return a * b;
        case MapOp::Divide:
            return a / b;
        case MapOp::Power:
            return std::pow(a, b);
        case MapOp::Min:
        case MapOp::Max:
            // Every comparison with NaN is false, so without this test PicksLeft would return b
            // even when only a is NaN.
            if (std::isnan(a) || std::isnan(b)) {
                return std::numeric_limits<Real>::quiet_NaN();
            }
            return PicksLeft(op, a, b) ? a : b;
        default:
            return std::numeric_limits<Real>::quiet_NaN();
    }
}

// The slope of a unary function at a, given its value there.
template <class Real>
Real UnarySlope(MapOp op, Real a, Real value) {
    // Tan, Exp and Sqrt reuse the value instead of calling the library again: tan' is 1 + tan^2,
    // exp' is exp, and sqrt' at 9 is 1 / (2 * 3). At 0 the slopes of log and sqrt are infinite.
    switch (op) {
        case MapOp::Negate:
            return Real(-1);
        case MapOp::Sin:
            return std::cos(a);
        case MapOp::Cos:
            return -std::sin(a);
        case MapOp::Tan:
            return Real(1) + value * value;
        case MapOp::Exp:
            return value;
        case MapOp::Log:
            return Real(1) / a;
        case MapOp::Sqrt:
            return Real(1) / (Real(2) * value);
        case MapOp::Abs:
            return Sign(a);
        default:
            return std::numeric_limits<Real>::quiet_NaN();
    }
}

template <class Real>
MapDual<Real> UnaryDual(MapOp op, const MapDual<Real>& a) {
    // The value comes first because the slope may be built from it; the one slope then scales both
    // partial derivatives.
    const Real value = UnaryValue(op, a.value);
    const Real slope = UnarySlope(op, a.value, value);
    return {value, ChainFactor(slope, a.dx), ChainFactor(slope, a.dr)};
}

template <class Real>
MapDual<Real> BinaryDual(MapOp op, const MapDual<Real>& a, const MapDual<Real>& b) {
    const Real value = BinaryValue(op, a.value, b.value);
    switch (op) {
        case MapOp::Add:
            return {value, a.dx + b.dx, a.dr + b.dr};
        case MapOp::Subtract:
            return {value, a.dx - b.dx, a.dr - b.dr};
        case MapOp::Multiply:
            return {value, ChainFactor(b.value, a.dx) + ChainFactor(a.value, b.dx),
                    ChainFactor(b.value, a.dr) + ChainFactor(a.value, b.dr)};
        case MapOp::Divide: {
            // (a / b)' = (a' - (a / b) b') / b
            const Real inverse = Real(1) / b.value;
            // With a = 6 and b = 3 the value is 2 and the inverse 1/3, so b' is weighted by 2/3,
            // which is a / b^2 = 6/9 without squaring b.
            return {value, ChainFactor(inverse, a.dx) - ChainFactor(value * inverse, b.dx),
                    ChainFactor(inverse, a.dr) - ChainFactor(value * inverse, b.dr)};
        }
        case MapOp::Power: {
            // (a^b)' = b a^(b-1) a' + a^b ln(a) b'; the second part only where
            // the exponent varies, as ln(a) is NaN for a < 0 (x^2 at x < 0).
            const Real base = a.value;
            const Real exponent = b.value;
            const Real baseSlope = exponent * std::pow(base, exponent - Real(1));
            // For x^2 at x = -3 both derivatives of the exponent are 0, so this factor is 0 and
            // the slope is 2 * (-3) = -6; the logarithm would have made it NaN.
            const Real exponentSlope = (b.dx == 0 && b.dr == 0) ? Real(0) : value * std::log(base);
            return {value, ChainFactor(baseSlope, a.dx) + ChainFactor(exponentSlope, b.dx),
                    ChainFactor(baseSlope, a.dr) + ChainFactor(exponentSlope, b.dr)};
        }
        case MapOp::Min:
        case MapOp::Max: {
            // PicksLeft needs operands without NaN. Past this test it repeats the choice made for
            // the value, so value and derivatives come from the same operand.
            if (std::isnan(value)) {
                return {value, value, value};
            }
            const MapDual<Real>& picked = PicksLeft(op, a.value, b.value) ? a : b;
            return picked;
        }
        default:
            return {value, value, value};
    }
}

}  // namespace

// Follows only the depth: a push adds 1, a unary operation 0, a binary one -1. For r x * 1 x - *
// the depth runs 1 2 1 2 3 2 1, so the need is 3. Empty code ends at depth 0 and gives -1.
int MapProgram::StackNeed(const std::vector<MapInstruction>& code) {
    int depth = 0;
    int most = 0;
    for (const MapInstruction& instruction : code) {
        const int arity = Arity(instruction.op);
        if (depth < arity) {
            return -1;
        }
        depth += arity == 0 ? 1 : 1 - arity;
        most = depth > most ? depth : most;
        if (most > kMapStackSize) {
            return -1;
        }
    }
    return depth == 1 ? most : -1;
}

MapProgram::MapProgram(std::vector<MapInstruction> code) {
    // A valid program needs at least one place, so a positive need means valid. Otherwise m_code
    // stays empty, the mark that Value and Evaluate test.
    if (StackNeed(code) > 0) {
        m_code = std::move(code);
    }
}

template <class Real>
Real MapProgram::Value(Real x, Real r) const {
    if (m_code.empty()) {
        return std::numeric_limits<Real>::quiet_NaN();
    }
    // Left uninitialised: StackNeed has shown that each place is written before it is read and
    // that top stays within the array.
    std::array<Real, kMapStackSize> stack;
    std::size_t top = 0;  // values on the stack
    for (const MapInstruction& instruction : m_code) {
        switch (instruction.op) {
            case MapOp::Constant:
                stack[top++] = ConstantOf<Real>(instruction);
                break;
            case MapOp::X:
                stack[top++] = x;
                break;
            case MapOp::R:
                stack[top++] = r;
                break;
            default:
                if (Arity(instruction.op) == 2) {
                    // The right operand is on top and the left below it; the result overwrites the
                    // left one.
                    --top;
                    stack[top - 1] = BinaryValue(instruction.op, stack[top - 1], stack[top]);
                } else {
                    stack[top - 1] = UnaryValue(instruction.op, stack[top - 1]);
                }
        }
    }
    // A valid program leaves exactly one value, at the bottom.
    return stack[0];
}

// x starts with derivatives (1, 0), r with (0, 1) and constants with (0, 0). For r x * 1 x - * at
// x = 0.25, r = 2, the first product is 0.5 with (2, 0.25) and the difference 0.75 with (-1, 0).
// Together they give 0.375 with df/dx = 0.75 * 2 - 0.5 = 1 and df/dr = 0.75 * 0.25 = 0.1875.
template <class Real>
MapDual<Real> MapProgram::Evaluate(Real x, Real r) const {
    if (m_code.empty()) {
        const Real nan = std::numeric_limits<Real>::quiet_NaN();
        return {nan, nan, nan};
    }
    std::array<MapDual<Real>, kMapStackSize> stack;
    std::size_t top = 0;
    for (const MapInstruction& instruction : m_code) {
        switch (instruction.op) {
            case MapOp::Constant:
                stack[top++] = {ConstantOf<Real>(instruction), Real(0), Real(0)};
                break;
            case MapOp::X:
                stack[top++] = {x, Real(1), Real(0)};
                break;
            case MapOp::R:
                stack[top++] = {r, Real(0), Real(1)};
                break;
            default:
                if (Arity(instruction.op) == 2) {
                    --top;
                    stack[top - 1] = BinaryDual(instruction.op, stack[top - 1], stack[top]);
                } else {
                    stack[top - 1] = UnaryDual(instruction.op, stack[top - 1]);
                }
        }
    }
    return stack[0];
}

// The template bodies are in this source file, so other files can link only to the types
// instantiated here.
template double MapProgram::Value<double>(double x, double r) const;
template long double MapProgram::Value<long double>(long double x, long double r) const;
template MapDual<double> MapProgram::Evaluate<double>(double x, double r) const;
template MapDual<long double> MapProgram::Evaluate<long double>(long double x, long double r) const;

}  // namespace tarvel
