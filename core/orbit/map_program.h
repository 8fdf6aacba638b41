#pragma once
// A typed formula compiled for evaluation: a postfix program over a small
// stack of values (or of dual numbers, which carry the partial derivatives
// by x and r along). Plain data, so that the engine can also run one
// instruction over many lanes at a time.

#include <cstdint>
#include <vector>

#include "map_dual.h"

namespace tarvel {

enum class MapOp : std::uint8_t {
    Constant,  // pushes the instruction's constant
    X,
    R,
    Add,  // binary operations pop the right operand, then the left one
    Subtract,
    Multiply,
    Divide,
    Power,
    Min,
    Max,
    Negate,  // unary operations replace the top of the stack
    Sin,
    Cos,
    Tan,
    Exp,
    Log,
    Sqrt,
    Abs,
};

struct MapInstruction {
    MapOp op = MapOp::Constant;
    // A Constant's value rounded to each type once, from its text.
    double constant = 0;
    long double constantLong = 0;
};

// The deepest stack a program may use: more than the parser's nesting limit
// can ask for.
inline constexpr int kMapStackSize = 128;

class MapProgram {
  public:
    // A program that would underflow the stack, overflow kMapStackSize or
    // leave other than one value becomes the empty program, which gives NaN.
    explicit MapProgram(std::vector<MapInstruction> code);

    const std::vector<MapInstruction>& Code() const { return m_code; }

    // f(x; r), and with its partial derivatives. Instantiated for double and
    // long double. Division by zero, overflow and domain errors give
    // infinities and NaN, never a trap.
    template <class Real>
    Real Value(Real x, Real r) const;
    template <class Real>
    MapDual<Real> Evaluate(Real x, Real r) const;

    // The most values on the stack while the code runs; -1 for code that is
    // not a valid program of one result.
    static int StackNeed(const std::vector<MapInstruction>& code);

  private:
    std::vector<MapInstruction> m_code;
};

}  // namespace tarvel
