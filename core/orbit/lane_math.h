#pragma once
// Sine, cosine, exponential and logarithm for the orbit diagram's lane loops,
// computed the way vectorised math libraries do it: a range reduction and a
// polynomial in plain arithmetic, with no branch, table or call, so that GCC
// vectorises a loop over lanes that calls them. Whole numbers are taken out of doubles by adding
// 1.5 * 2^52 and reading the low bits, never by a conversion to int.
//
// Each kernel covers the arguments its reduction handles (`covered`); for any
// other (huge, infinite, NaN, a logarithm of 0 or less) its value means
// nothing, but is computed without undefined behaviour, and the caller takes
// the standard library's function for that lane instead. Covered arguments
// give results within an ulp or two of the standard library's
// (lane_math_test). Sine and cosine reduce by pi to one polynomial of the
// sine (minimax on [-pi/2, pi/2]); exponential and logarithm are fdlibm's.

#include <cstdint>
#include <limits>
#include "std_compat.h"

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
    return {shifted - kRoundingShift,
            compat::bit_cast<std::uint64_t>(shifted) - kRoundingShiftBits};
}

// The double of a whole number held as two's complement bits, |n| < 2^51.
inline double WholeToDouble(std::uint64_t bits) {
    return compat::bit_cast<double>(bits + kRoundingShiftBits) - kRoundingShift;
}

// All ones for true, zero for false: a select as integer operations uses both
// of its values whatever it picks, so GCC does not move their computation
// into a branch (which, as it might raise a floating-point flag the program
// would not otherwise raise, it then cannot vectorise).
inline std::uint64_t Mask(bool condition) {
    return std::uint64_t{0} - static_cast<std::uint64_t>(condition);
}

// Both conditions, evaluated both: && may branch, which keeps a loop from
// vectorising.
inline bool Both(bool first, bool second) {
    return (static_cast<unsigned>(first) & static_cast<unsigned>(second)) != 0;
}

// a where `pick` is all ones, b where it is zero.
inline double Select(std::uint64_t pick, double a, double b) {
    return compat::bit_cast<double>((compat::bit_cast<std::uint64_t>(a) & pick) |
                                    (compat::bit_cast<std::uint64_t>(b) & ~pick));
}

inline double Magnitude(double a) {
    return compat::bit_cast<double>(compat::bit_cast<std::uint64_t>(a) & ~kSignBit);
}

// Up to here the reduction by pi below stays exact: the first part of pi has
// 33 bits, so its product with a quotient below 2^20 is exact.
inline constexpr double kSinCosReach = 1e5;

namespace detail {

inline constexpr double kInversePi = 0x1.45f306dc9c883p-2;

// a - m pi for a whole or half-whole m below 2^19, pi in four parts of
// which the first three have 33 bits: the first subtraction is exact
// (Sterbenz) and so, while the remainder is small, where it matters, is the
// second.
inline double SubtractPis(double a, double m) {
    constexpr double kPi1 = 0x1.921fb54400000p+1;
    constexpr double kPi2 = 0x1.0b4611a600000p-33;
    constexpr double kPi3 = 0x1.3198a2e000000p-68;
    constexpr double kPi3Tail = 0x1.b839a252049c1p-103;
    double z = a - m * kPi1;
    z = z - m * kPi2;
    z = z - m * kPi3;
    return z - m * kPi3Tail;
}

// sin(z) for |z| <= pi/2: z + z^3 P(z^2), P fitted to relative 1e-18.
inline double SinNearZero(double z, double zz) {
    constexpr double kS1 = -0x1.5555555555555p-3;
    constexpr double kS2 = 0x1.1111111111107p-7;
    constexpr double kS3 = -0x1.a01a01a018aadp-13;
    constexpr double kS4 = 0x1.71de3a5456716p-19;
    constexpr double kS5 = -0x1.ae6455a1d7087p-26;
    constexpr double kS6 = 0x1.6124015b5ee3ap-33;
    constexpr double kS7 = -0x1.ae5138c1216b3p-41;
    constexpr double kS8 = 0x1.89a4866f527ebp-49;
    // Estrin's scheme: a short chain of dependent operations, so that the
    // lanes of several steps overlap.
    // -1/6 is added last, where its term, the largest, keeps the rounding of
    // the others small.
    const double zz2 = zz * zz;
    const double zz4 = zz2 * zz2;
    const double low = (kS2 + zz * kS3) + zz2 * (kS4 + zz * kS5);
    const double high = (kS6 + zz * kS7) + zz2 * kS8;
    return z + (zz * z) * (kS1 + zz * (low + zz4 * high));
}

// cos(z) for |z| <= pi/2 to an absolute 1e-16: near its zeros, where the
// relative error grows, a slope needs no more.
inline double CosNearZero(double zz) {
    constexpr double kC1 = 0x1.5555555555554p-5;
    constexpr double kC2 = -0x1.6c16c16c164aap-10;
    constexpr double kC3 = 0x1.a01a019f5957ap-16;
    constexpr double kC4 = -0x1.27e4fb02556bfp-22;
    constexpr double kC5 = 0x1.1eed4b0ecf3a4p-29;
    constexpr double kC6 = -0x1.936ed19d6d883p-37;
    constexpr double kC7 = 0x1.a28384cc3238ap-45;
    const double zz2 = zz * zz;
    const double zz4 = zz2 * zz2;
    const double low = (kC1 + zz * kC2) + zz2 * (kC3 + zz * kC4);
    const double high = (kC5 + zz * kC6) + zz2 * kC7;
    const double tail = zz2 * (low + zz4 * high);
    const double half = 0.5 * zz;
    const double rest = 1.0 - half;
    return rest + (((1.0 - rest) - half) + tail);
}

inline double FlipSign(double value, std::uint64_t odd) {
    return compat::bit_cast<double>(compat::bit_cast<std::uint64_t>(value) ^ (odd << 63));
}

}  // namespace detail

struct LaneValue {
    double value;
    bool covered;
};

// sin(a) = (-1)^k sin(a - k pi), k the nearest whole number to a / pi.
inline LaneValue Sin(double a) {
    const Rounded k = RoundToWhole(a * detail::kInversePi);
    const double z = detail::SubtractPis(a, k.whole);
    const double sine = detail::SinNearZero(z, z * z);
    return {detail::FlipSign(sine, k.bits & 1), Magnitude(a) <= kSinCosReach};
}

// cos(a) = (-1)^k sin(a - (k - 1/2) pi), k - 1/2 the nearest half-whole
// number to a / pi: accurate near cos's zeros too.
inline LaneValue Cos(double a) {
    const Rounded below = RoundToWhole(a * detail::kInversePi - 0.5);
    const double z = detail::SubtractPis(a, below.whole + 0.5);
    const double sine = detail::SinNearZero(z, z * z);
    return {detail::FlipSign(sine, (below.bits + 1) & 1), Magnitude(a) <= kSinCosReach};
}

// Sin(a), bit for bit, with cos(a) from the same reduction: to an absolute
// 1e-16, enough for a slope.
struct SinCosValue {
    double sin;
    double cos;
    bool covered;
};

inline SinCosValue SinCos(double a) {
    const Rounded k = RoundToWhole(a * detail::kInversePi);
    const double z = detail::SubtractPis(a, k.whole);
    const double zz = z * z;
    const std::uint64_t odd = k.bits & 1;
    return {detail::FlipSign(detail::SinNearZero(z, zz), odd),
            detail::FlipSign(detail::CosNearZero(zz), odd), Magnitude(a) <= kSinCosReach};
}

// Sin and SinCos for a / pi in (-1/2, 3/2), as the sine map's angles are,
// bit for bit, with less work: the whole number k is 0 or 1 there, so the
// reduction is a choice, and every argument is covered.
struct SinCosPair {
    double sin;
    double cos;
};

namespace detail {

inline double HalfTurnRemainder(double a, std::uint64_t& odd) {
    // Rounds to 1 from just above 1/2; at 1/2 itself to the even 0.
    const bool above = a * kInversePi > 0.5;
    odd = above ? 1 : 0;
    return Select(Mask(above), SubtractPis(a, 1.0), a);
}

}  // namespace detail

inline double SinOfHalfTurn(double a) {
    std::uint64_t odd = 0;
    const double z = detail::HalfTurnRemainder(a, odd);
    return detail::FlipSign(detail::SinNearZero(z, z * z), odd);
}

inline SinCosPair SinCosOfHalfTurn(double a) {
    std::uint64_t odd = 0;
    const double z = detail::HalfTurnRemainder(a, odd);
    const double zz = z * z;
    return {detail::FlipSign(detail::SinNearZero(z, zz), odd),
            detail::FlipSign(detail::CosNearZero(zz), odd)};
}

// Up to here e^a and its reduction stay normal doubles: the power of two
// is at most 2^1022 either way.
inline constexpr double kExpReach = 708;

inline LaneValue Exp(double a) {
    constexpr double kLog2E = 0x1.71547652b82fep+0;
    // ln 2 in two parts, the first of 32 bits.
    constexpr double kLn2High = 0x1.62e42fee00000p-1;
    constexpr double kLn2Low = 0x1.a39ef35793c76p-33;
    const Rounded n = RoundToWhole(a * kLog2E);
    const double z = (a - n.whole * kLn2High) - n.whole * kLn2Low;
    // |z| <= ln 2 / 2: the Taylor series to z^13 leaves less than 2^-57. Its
    // terms above z^2 in Estrin's scheme, for a short chain.
    const double z2 = z * z;
    const double z4 = z2 * z2;
    const double from3 = (1.0 / 6.0 + z * (1.0 / 24.0)) + z2 * (1.0 / 120.0 + z * (1.0 / 720.0));
    const double from7 =
        (1.0 / 5040.0 + z * (1.0 / 40320.0)) + z2 * (1.0 / 362880.0 + z * (1.0 / 3628800.0));
    const double from11 = (1.0 / 39916800.0 + z * (1.0 / 479001600.0)) + z2 * (1.0 / 6227020800.0);
    const double above2 = from3 + z4 * (from7 + z4 * from11);
    const double p = 1.0 + (z + (z2 * 0.5 + (z2 * z) * above2));
    const double scale = compat::bit_cast<double>((n.bits + 1023) << kExponentShift);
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

    const auto bits = compat::bit_cast<std::uint64_t>(a);
    const std::uint64_t mantissa = bits & kMantissaBits;
    const std::uint64_t halved = mantissa > kSqrt2Mantissa ? 1 : 0;
    const double m = compat::bit_cast<double>(mantissa | ((1023 - halved) << kExponentShift));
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
        Both(a >= std::numeric_limits<double>::min(), a <= std::numeric_limits<double>::max());
    return {value, normal};
}

// base^exponent for a positive base, as e^(exponent ln base): covered where
// both kernels are.
inline LaneValue PowPositive(double base, double exponent) {
    const LaneValue log = Log(base);
    const LaneValue power = Exp(exponent * log.value);
    const bool covered = Both(log.covered, power.covered);
    return {power.value, covered};
}

}  // namespace tarvel::lane_math
