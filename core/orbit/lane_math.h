#pragma once
// Sine, cosine, exponential and logarithm for the orbit diagram's lane loops,
// computed the way vectorised math libraries do it: a range reduction and a
// polynomial in plain arithmetic, with no branch, table or call, so that GCC
// vectorises a loop over lanes that calls them. The reductions and
// polynomials are fdlibm's. Whole numbers are taken out of doubles by adding
// 1.5 * 2^52 and reading the low bits, never by a conversion to int.
//
// Each kernel covers the arguments its reduction handles (`covered`); for any
// other (huge, infinite, NaN, a logarithm of 0 or less) its value means
// nothing, but is computed without undefined behaviour, and the caller takes
// the standard library's function for that lane instead. Covered arguments
// give results within 1 ulp of the standard library's (lane_math_test).

#include <bit>
#include <cstdint>
#include <limits>

#include "orbit_double_bits.h"

namespace tarvel::lane_math {

inline constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;

// Adding this rounds a double below 2^51 in magnitude to a whole number,
// which then sits in the low bits of the sum's mantissa.
inline constexpr double kRoundingShift = 0x1.8p52;
inline constexpr std::uint64_t kRoundingShiftBits = 0x4338000000000000;

// a rounded to the nearest whole number, as a double and as the two's
// complement bits of the whole number, for |a| < 2^51.
struct Rounded {
    double whole;
    std::uint64_t bits;
};
inline Rounded RoundToWhole(double a) {
    const double shifted = a + kRoundingShift;
    return {shifted - kRoundingShift, std::bit_cast<std::uint64_t>(shifted) - kRoundingShiftBits};
}

// The double of a whole number held as two's complement bits, |n| < 2^51.
inline double WholeToDouble(std::uint64_t bits) {
    return std::bit_cast<double>(bits + kRoundingShiftBits) - kRoundingShift;
}

// All ones for true, zero for false: a select as integer operations uses both
// of its values whatever it picks, so GCC does not move their computation
// into a branch (which, as it might raise a floating-point flag the program
// would not otherwise raise, it then cannot vectorise).
inline std::uint64_t Mask(bool condition) {
    return std::uint64_t{0} - static_cast<std::uint64_t>(condition);
}

// a where `pick` is all ones, b where it is zero.
inline double Select(std::uint64_t pick, double a, double b) {
    return std::bit_cast<double>((std::bit_cast<std::uint64_t>(a) & pick) |
                                 (std::bit_cast<std::uint64_t>(b) & ~pick));
}

inline double Magnitude(double a) {
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(a) & ~kSignBit);
}

// Up to here the reduction by pi/2 below stays exact: the first part of pi/2
// has 33 bits, so its product with a quotient below 2^20 is exact.
inline constexpr double kSinCosReach = 1e5;

struct SinCosValue {
    double sin;
    double cos;
    bool covered;
};

inline SinCosValue SinCos(double a) {
    // pi/2 in four parts: the first three of 33 bits.
    constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
    constexpr double kHalfPi1 = 0x1.921fb54400000p+0;
    constexpr double kHalfPi2 = 0x1.0b4611a600000p-34;
    constexpr double kHalfPi3 = 0x1.3198a2e000000p-69;
    constexpr double kHalfPi3Tail = 0x1.b839a252049c1p-104;
    constexpr double kS1 = -0x1.5555555555549p-3;
    constexpr double kS2 = 0x1.111111110f8a6p-7;
    constexpr double kS3 = -0x1.a01a019c161d5p-13;
    constexpr double kS4 = 0x1.71de357b1fe7dp-19;
    constexpr double kS5 = -0x1.ae5e68a2b9cebp-26;
    constexpr double kS6 = 0x1.5d93a5acfd57cp-33;
    constexpr double kC1 = 0x1.555555555554cp-5;
    constexpr double kC2 = -0x1.6c16c16c15177p-10;
    constexpr double kC3 = 0x1.a01a019cb1590p-16;
    constexpr double kC4 = -0x1.27e4f809c52adp-22;
    constexpr double kC5 = 0x1.1ee9ebdb4b1c4p-29;
    constexpr double kC6 = -0x1.8fae9be8838d4p-37;

    const Rounded quotient = RoundToWhole(a * kTwoOverPi);
    const double k = quotient.whole;
    // The first subtraction is exact (Sterbenz), and so is the second while
    // the remainder is small, where it matters.
    double z = a - k * kHalfPi1;
    z = z - k * kHalfPi2;
    z = z - k * kHalfPi3;
    z = z - k * kHalfPi3Tail;
    const double zz = z * z;
    const double sinTail = kS2 + zz * (kS3 + zz * (kS4 + zz * (kS5 + zz * kS6)));
    const double sine = z + (zz * z) * (kS1 + zz * sinTail);
    const double cosTail =
        zz * (kC1 + zz * (kC2 + zz * (kC3 + zz * (kC4 + zz * (kC5 + zz * kC6)))));
    const double half = 0.5 * zz;
    const double rest = 1.0 - half;
    const double cosine = rest + (((1.0 - rest) - half) + zz * cosTail);
    // The quadrant k mod 4: 0 (sin, cos), 1 (cos, -sin), 2 (-sin, -cos),
    // 3 (-cos, sin).
    const std::uint64_t quadrant = quotient.bits & 3;
    const std::uint64_t swap = std::uint64_t{0} - (quadrant & 1);
    const std::uint64_t sinSign = (quadrant & 2) << 62;
    const std::uint64_t cosSign = ((quadrant + 1) & 2) << 62;
    const double sinOfA = Select(swap, cosine, sine);
    const double cosOfA = Select(swap, sine, cosine);
    return {std::bit_cast<double>(std::bit_cast<std::uint64_t>(sinOfA) ^ sinSign),
            std::bit_cast<double>(std::bit_cast<std::uint64_t>(cosOfA) ^ cosSign),
            Magnitude(a) <= kSinCosReach};
}

// Up to here e^a and its reduction stay normal doubles: the power of two
// is at most 2^1022 either way.
inline constexpr double kExpReach = 708;

struct LaneValue {
    double value;
    bool covered;
};

inline LaneValue Exp(double a) {
    constexpr double kLog2E = 0x1.71547652b82fep+0;
    // ln 2 in two parts, the first of 32 bits.
    constexpr double kLn2High = 0x1.62e42fee00000p-1;
    constexpr double kLn2Low = 0x1.a39ef35793c76p-33;
    const Rounded n = RoundToWhole(a * kLog2E);
    const double z = (a - n.whole * kLn2High) - n.whole * kLn2Low;
    // |z| <= ln 2 / 2: the Taylor series to z^13 leaves less than 2^-57.
    double p = 1.0 / 6227020800.0;
    p = p * z + 1.0 / 479001600.0;
    p = p * z + 1.0 / 39916800.0;
    p = p * z + 1.0 / 3628800.0;
    p = p * z + 1.0 / 362880.0;
    p = p * z + 1.0 / 40320.0;
    p = p * z + 1.0 / 5040.0;
    p = p * z + 1.0 / 720.0;
    p = p * z + 1.0 / 120.0;
    p = p * z + 1.0 / 24.0;
    p = p * z + 1.0 / 6.0;
    p = p * z + 0.5;
    p = p * z + 1.0;
    p = p * z + 1.0;
    const double scale = std::bit_cast<double>((n.bits + 1023) << kExponentShift);
    return {p * scale, Magnitude(a) <= kExpReach};
}

inline LaneValue Log(double a) {
    constexpr double kLn2High = 0x1.62e42fee00000p-1;
    constexpr double kLn2Low = 0x1.a39ef35793c76p-33;
    constexpr double kLg1 = 0x1.5555555555593p-1;
    constexpr double kLg2 = 0x1.999999997fa04p-2;
    constexpr double kLg3 = 0x1.2492494229359p-2;
    constexpr double kLg4 = 0x1.c71c51d8e78afp-3;
    constexpr double kLg5 = 0x1.7466496cb03dep-3;
    constexpr double kLg6 = 0x1.39a09d078c69fp-3;
    constexpr double kLg7 = 0x1.2f112df3e5244p-3;
    // The mantissa of sqrt(2), above which the mantissa is halved so that
    // it lies in [sqrt(1/2), sqrt(2)).
    constexpr std::uint64_t kSqrt2Mantissa = 0x6a09e667f3bcd;

    const auto bits = std::bit_cast<std::uint64_t>(a);
    const std::uint64_t mantissa = bits & kMantissaBits;
    const std::uint64_t halved = mantissa > kSqrt2Mantissa ? 1 : 0;
    const double m = std::bit_cast<double>(mantissa | ((1023 - halved) << kExponentShift));
    // The exponent, as two's complement bits.
    const double k = WholeToDouble((bits >> kExponentShift) - 1023 + halved);
    // log(1 + f) = f - f^2 / 2 + s (f^2 / 2 + R(s^2)), s = f / (2 + f).
    const double f = m - 1.0;
    const double s = f / (2.0 + f);
    const double z = s * s;
    const double w = z * z;
    const double odd = w * (kLg2 + w * (kLg4 + w * kLg6));
    const double even = z * (kLg1 + w * (kLg3 + w * (kLg5 + w * kLg7)));
    const double halfSquare = 0.5 * f * f;
    const double value =
        k * kLn2High - ((halfSquare - (s * (halfSquare + (even + odd)) + k * kLn2Low)) - f);
    const bool normal =
        (a >= std::numeric_limits<double>::min()) & (a <= std::numeric_limits<double>::max());
    return {value, normal};
}

// base^exponent for a positive base, as e^(exponent ln base): covered where
// both kernels are.
inline LaneValue PowPositive(double base, double exponent) {
    const LaneValue log = Log(base);
    const LaneValue power = Exp(exponent * log.value);
    const bool covered = log.covered & power.covered;
    return {power.value, covered};
}

}  // namespace tarvel::lane_math
