// The lane kernels against the standard library: within 1 ulp over the
// arguments they cover (a dense spread of each range, and the places where a
// reduction is at its hardest), 2 for sine and cosine (the reduction's
// roundings and the polynomial's add up), and honest about what they do not
// cover.
#include "lane_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>
#include "std_compat.h"

#include "library_sine.h"
#include "row_name.h"

namespace tarvel {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// |actual - expected| in units in the last place of `expected`.
double UlpsApart(double actual, double expected) {
    // Equality is tested first so that an expected 0 met exactly gives 0. It also takes -0.0 for
    // 0.0, and settles equal infinities, whose difference would be NaN.
    if (actual == expected) {
        return 0;
    }
    // The unit is the gap from the magnitude up to the next double, so the sign of the expected
    // value has no effect. For 1.0 the gap is 2^-52, about 2.2e-16, and a result of 1 + 2^-51 is 2
    // ulps away. For 0 it is the smallest subnormal, so a nonzero result there counts as very far
    // off.
    const double magnitude = std::abs(expected);
    return std::abs(actual - expected) / (std::nextafter(magnitude, kInfinity) - magnitude);
}

struct KernelRow {
    const char* name;
    double (*kernel)(double);
    double (*library)(double);
    double low;
    double high;
    double maxUlps;
};

// The Lane wrappers give the kernels a row's signature by dropping the covered flag, so coverage
// has to be checked apart from them.
double LaneSin(double a) {
    return lane_math::Sin(a).value;
}
double LaneCos(double a) {
    return lane_math::Cos(a).value;
}
double LaneExp(double a) {
    return lane_math::Exp(a).value;
}
double LaneLog(double a) {
    return lane_math::Log(a).value;
}
// std::sin is overloaded; a wrapper has a single address, which a row can hold and the sweep can
// compare to recognise the sine and cosine rows.
double LibrarySin(double a) {
    return std::sin(a);
}
double LibraryCos(double a) {
    return std::cos(a);
}
double LibraryExp(double a) {
    return std::exp(a);
}
double LibraryLog(double a) {
    return std::log(a);
}

class LaneKernelTest : public testing::TestWithParam<KernelRow> {};

TEST_P(LaneKernelTest, WithinAnUlpOrTwoOfTheLibraryOverItsRange) {
    const KernelRow& row = GetParam();
    // The skip drops the whole row, but the exp and log rows go on, as they don't depend on the
    // library's reduction by pi.
    if ((row.library == LibrarySin || row.library == LibraryCos) && !LibrarySineIsAccurate()) {
        GTEST_SKIP() << "this C library's sine is no reference: sin(pi) = "
                     << std::sin(std::numbers::pi);
    }
    constexpr int kSamples = 200000;
    double worst = 0;
    double worstAt = 0;
    for (int i = 0; i <= kSamples; ++i) {
        // A spread with an irrational step, so no sample sits on a grid.
        const double t = std::fmod(i * std::numbers::sqrt2, 1.0);
        // t starts at 0 and stays below 1, so the first sample is low itself. On 0..pi the second
        // has t = 0.41421 and lands near 1.3013.
        const double a = row.low + (row.high - row.low) * t;
        const double ulps = UlpsApart(row.kernel(a), row.library(a));
        if (ulps > worst) {
            worst = ulps;
            worstAt = a;
        }
    }
    // One expectation after the loop names the worst argument, where one inside it could fail some
    // 200000 times.
    EXPECT_LE(worst, row.maxUlps) << "worst at " << worstAt;
}

// The widest rows end at the kernels' reach: 1e5 for the angles and 708 for exp, with 1e5 + 1 and
// 709 expected to be uncovered further down. The narrow rows put many samples where the wide ones
// have few.
INSTANTIATE_TEST_SUITE_P(
    Kernels, LaneKernelTest,
    testing::Values(KernelRow{"sin on the sine map's angles, 0..pi", LaneSin, LibrarySin, 0,
                              std::numbers::pi, 2},
                    KernelRow{"sin across its reach", LaneSin, LibrarySin, -1e5, 1e5, 2},
                    KernelRow{"cos on 0..pi", LaneCos, LibraryCos, 0, std::numbers::pi, 2},
                    KernelRow{"cos across its reach", LaneCos, LibraryCos, -1e5, 1e5, 2},
                    KernelRow{"exp near 0", LaneExp, LibraryExp, -5, 5, 1},
                    KernelRow{"exp across its reach", LaneExp, LibraryExp, -708, 708, 1},
                    KernelRow{"log near 1", LaneLog, LibraryLog, 0.5, 2, 1},
                    KernelRow{"log of small numbers", LaneLog, LibraryLog, 1e-300, 1e-3, 1},
                    KernelRow{"log of large numbers", LaneLog, LibraryLog, 1e3, 1e300, 1}));

// Despite the test's name, sine and cosine are allowed 2 ulps here; exp and log are held to 1.
TEST(LaneKernels, HardArgumentsStayWithinOneUlp) {
    // Doubles next to multiples of pi/2, where the reduction cancels most
    // digits, the ends of each range, and exact values.
    const double angles[] = {std::numbers::pi,
                             std::numbers::pi / 2,
                             3 * std::numbers::pi / 2,
                             1e5 - 0.5,
                             99998.8934,
                             -std::numbers::pi,
                             std::nextafter(std::numbers::pi, 4.0),
                             1e-300,
                             0.0,
                             -0.0,
                             7.0 * 1024};
    const bool sineIsReference = LibrarySineIsAccurate();
    for (const double a : angles) {
        if (sineIsReference) {
            EXPECT_LE(UlpsApart(LaneSin(a), std::sin(a)), 2.0) << "sin " << a;
            EXPECT_LE(UlpsApart(LaneCos(a), std::cos(a)), 2.0) << "cos " << a;
        }
        // These checks run even where the library's sine is no reference. The cosine is compared
        // by absolute difference, and 4e-16 is more than cos(pi/2) itself, about 6.1e-17, so near
        // its zeros this asks nothing of the relative digits.
        EXPECT_TRUE(lane_math::SinCos(a).covered) << a;
        // The pair: the same sine, and a cosine for slopes, near in absolute
        // terms.
        EXPECT_EQ(lane_math::SinCos(a).sin, LaneSin(a)) << a;
        EXPECT_NEAR(lane_math::SinCos(a).cos, std::cos(a), 4e-16) << a;
    }
    const double powers[] = {0.0, 1.0, -1.0, 708.0, -708.0, 1e-20, std::numbers::ln2};
    for (const double a : powers) {
        EXPECT_LE(UlpsApart(LaneExp(a), std::exp(a)), 1.0) << "exp " << a;
    }
    // 1 + 1e-15 is stored as 1 + 5 * 2^-52, whose logarithm is about 1.11e-15. One ulp of that is
    // about 2e-31, so an error that is tiny beside 1 would still fail. The smallest normal double
    // is the lower end of what Log covers.
    const double logs[] = {1.0,
                           2.0,
                           0.5,
                           std::numbers::sqrt2,
                           std::numeric_limits<double>::min(),
                           std::numeric_limits<double>::max(),
                           1 + 1e-15};
    for (const double a : logs) {
        EXPECT_LE(UlpsApart(LaneLog(a), std::log(a)), 1.0) << "log " << a;
    }
    // Exact values need their own checks: a limit of 1 ulp would let exp(0) be 1 + 2^-52, and the
    // sine comparisons above may have been skipped.
    EXPECT_EQ(LaneExp(0.0), 1.0);
    EXPECT_EQ(LaneLog(1.0), 0.0);
    EXPECT_EQ(LaneSin(0.0), 0.0);
}

// Bits are compared because EXPECT_EQ on doubles would take -0.0 for 0.0. Two of the angles lie
// just outside the half turn, at -1e-12 and about 3e-12 past pi, so the agreement has to hold
// slightly beyond both ends.
TEST(LaneKernels, HalfTurnKernelsAreTheGeneralOnesBitForBit) {
    // The sine map's angles, its ends and the middle, where the choice of the
    // reduction turns.
    std::vector<double> angles = {0.0,
                                  -0.0,
                                  -1e-12,
                                  std::numbers::pi / 2,
                                  std::nextafter(std::numbers::pi / 2, 0.0),
                                  std::nextafter(std::numbers::pi / 2, 4.0),
                                  std::numbers::pi,
                                  std::numbers::pi * (1 + 1e-12)};
    for (int i = 0; i <= 100000; ++i) {
        angles.push_back(std::numbers::pi * i / 100000);
    }
    for (const double a : angles) {
        EXPECT_EQ(compat::bit_cast<std::uint64_t>(lane_math::SinOfHalfTurn(a)),
                  compat::bit_cast<std::uint64_t>(LaneSin(a)))
            << a;
        const lane_math::SinCosPair pair = lane_math::SinCosOfHalfTurn(a);
        EXPECT_EQ(compat::bit_cast<std::uint64_t>(pair.sin),
                  compat::bit_cast<std::uint64_t>(LaneSin(a)))
            << a;
        // The cosine is matched with SinCos and not with Cos, since the pair's cosine is held to
        // an absolute tolerance and may differ from Cos in its last bits.
        EXPECT_EQ(compat::bit_cast<std::uint64_t>(pair.cos),
                  compat::bit_cast<std::uint64_t>(lane_math::SinCos(a).cos))
            << a;
    }
}

TEST(LaneKernels, ArgumentsBeyondTheirReachAreNotCovered) {
    const struct {
        const char* name;
        double argument;
    } rows[] = {{"NaN", kNaN},
                {"infinity", kInfinity},
                {"minus infinity", -kInfinity},
                {"huge", 1e300},
                {"just beyond", 1e5 + 1}};
    for (const auto& row : rows) {
        // Evaluated all the same (under UBSan: nothing undefined on the way).
        EXPECT_FALSE(lane_math::Sin(row.argument).covered) << row.name;
        EXPECT_FALSE(lane_math::Cos(row.argument).covered) << row.name;
        EXPECT_FALSE(lane_math::SinCos(row.argument).covered) << row.name;
        EXPECT_FALSE(lane_math::Exp(row.argument).covered) << row.name;
    }
    // 4.9e-324 has a finite logarithm, about -744.4, but as a subnormal it lies outside what Log
    // covers. Both zeros are listed because they compare equal but differ in their sign bit.
    const double noLogarithm[] = {0.0, -0.0, -1.0, 4.9e-324, kNaN, kInfinity, -kInfinity};
    for (const double a : noLogarithm) {
        EXPECT_FALSE(lane_math::Log(a).covered) << a;
    }
    // e^709 is still a finite double, about 8.2e307, so the kernel's reach ends before overflow
    // does.
    EXPECT_FALSE(lane_math::Exp(709).covered);
    // 0^2 is plainly 0, yet it isn't covered, just as the logarithm of 0 isn't.
    EXPECT_FALSE(lane_math::PowPositive(0.0, 2).covered);
    EXPECT_FALSE(lane_math::PowPositive(1e-300, 4).covered);  // e^-2763: beyond exp's reach
    EXPECT_TRUE(lane_math::PowPositive(0.5, 4).covered);
    EXPECT_LE(UlpsApart(lane_math::PowPositive(0.5, 4).value, 0.0625), 1.0);
}

}  // namespace
}  // namespace tarvel
