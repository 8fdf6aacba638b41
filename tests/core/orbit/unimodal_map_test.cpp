/*
 * Checks the built-in one-hump maps against a table whose rows hold a factory, the description the
 * map must report and a separately written formula. Three parameterised tests run over the rows:
 * one for the description, one for values and derivatives, one for the position of the top.
 * Further tests tie the power map to the logistic one, and cover the limits of its exponent and
 * the way Ricker's interval changes with r.
 */
#include "unimodal_map.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "row_name.h"

namespace tarvel {
namespace {

struct BuiltInRow {
    const char* name;
    // Takes no argument, so the power maps, which need an exponent, are wrapped in lambdas;
    // without captures these convert to a plain function pointer.
    UnimodalMap (*make)();
    MapKind kind;
    std::string caption;
    MapInterval parameters;
    // In the logistic row this is 5, beyond the range's 4; in the other rows it equals the range's
    // high end.
    double reach;
    double (*formula)(double x, double r);
    bool smoothTop;
};

class BuiltInMapTest : public ::testing::TestWithParam<BuiltInRow> {};

const double kPi = std::numbers::pi;

TEST_P(BuiltInMapTest, DescribesItself) {
    const BuiltInRow& row = GetParam();
    const UnimodalMap map = row.make();
    EXPECT_EQ(map.Kind(), row.kind);
    EXPECT_EQ(map.Name(), row.caption);
    EXPECT_EQ(map.ParameterRange().low, row.parameters.low);
    EXPECT_EQ(map.ParameterRange().high, row.parameters.high);
    EXPECT_EQ(map.ParameterReach(), row.reach);
    EXPECT_EQ(map.HasSmoothTop(), row.smoothTop);
    EXPECT_EQ(map.HumpCount(), 1);
    EXPECT_EQ(map.Program(), nullptr);
}

TEST_P(BuiltInMapTest, ValuesAndDerivativesFollowTheFormula) {
    const BuiltInRow& row = GetParam();
    const UnimodalMap map = row.make();
    const double high = row.parameters.high;
    for (const double r : {0.3 * high, 0.7 * high, high}) {
        const MapInterval interval = map.XInterval(r);
        // The fractions keep away from 0.5, where the tent has its corner: a difference taken
        // across it would match neither side's slope.
        for (const double t : {0.1, 0.3, 0.45, 0.6, 0.85}) {
            const double x = interval.low + t * (interval.high - interval.low);
            SCOPED_TRACE("x = " + std::to_string(x) + ", r = " + std::to_string(r));
            const MapDual<double> at = map.Evaluate(x, r);
            EXPECT_NEAR(at.value, row.formula(x, r), 1e-14);
            // Compared exactly: the plain value and the one computed along with the derivatives
            // must be the same double.
            EXPECT_EQ(map.Value(x, r), at.value);
            // The central difference errs by the order of h^2 = 1e-12 from the curve and about
            // 2e-16 / 1e-6 = 2e-10 from rounding, both well under the 1e-7 allowed.
            const double h = 1e-6;
            EXPECT_NEAR(at.dx, (row.formula(x + h, r) - row.formula(x - h, r)) / (2 * h), 1e-7);
            // At the highest r, r + h lies outside the map's range, but just the formula is
            // evaluated there, not the map.
            EXPECT_NEAR(at.dr, (row.formula(x, r + h) - row.formula(x, r - h)) / (2 * h), 1e-7);
            const MapDual<long double> wide = map.Evaluate<long double>(x, r);
            EXPECT_NEAR(static_cast<double>(wide.value), at.value, 1e-14);
        }
    }
}

TEST_P(BuiltInMapTest, TheCriticalPointIsTheTop) {
    const BuiltInRow& row = GetParam();
    const UnimodalMap map = row.make();
    for (const double r : {0.5 * row.parameters.high, row.parameters.high}) {
        const double top = map.CriticalPoint(r);
        const double height = map.Value(top, r);
        // Far enough for the flat top of z = 4 to fall below it.
        for (const double offset : {-1e-2, -1e-3, 1e-3, 1e-2}) {
            // For z = 4 an offset of 1e-3 lowers the value by the share (2 * 1e-3)^4 = 1.6e-11,
            // which a double resolves; at 1e-5 the drop of 1.6e-19 would be lost.
            EXPECT_LT(map.Value(top + offset, r), height) << r << " " << offset;
        }
        // For the maps but Ricker's, the top is the hump's height up.
        EXPECT_LE(height, map.XInterval(r).high * (1 + 1e-15));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Maps, BuiltInMapTest,
    ::testing::Values(
        BuiltInRow{"logistic",
                   LogisticMap,
                   MapKind::Logistic,
                   "logistic",
                   {0, 4},
                   5,
                   [](double x, double r) { return r * x * (1 - x); },
                   true},
        BuiltInRow{"sine",
                   SineMap,
                   MapKind::Sine,
                   "sine",
                   {0, 1},
                   1,
                   [](double x, double r) { return r * std::sin(kPi * x); },
                   true},
        BuiltInRow{"tent",
                   TentMap,
                   MapKind::Tent,
                   "tent",
                   {0, 2},
                   2,
                   [](double x, double r) { return r * std::fmin(x, 1 - x); },
                   false},
        BuiltInRow{"power z=4",
                   [] { return PowerMap(4); },
                   MapKind::Power,
                   "power z=4",
                   {0, 1},
                   1,
                   [](double x, double r) { return r * (1 - std::pow(2 * x - 1, 4)); },
                   true},
        BuiltInRow{"power z=1.5",
                   [] { return PowerMap(1.5); },
                   MapKind::Power,
                   "power z=1.5",
                   {0, 1},
                   1,
                   [](double x, double r) { return r * (1 - std::pow(std::abs(2 * x - 1), 1.5)); },
                   true},
        BuiltInRow{"Ricker",
                   RickerMap,
                   MapKind::Ricker,
                   "Ricker",
                   {0, 4},
                   4,
                   [](double x, double r) { return x * std::exp(r * (1 - x)); },
                   true}));

// r * (1 - (2x - 1)^2) equals 4r * x * (1 - x). With x = 0.2 and r = 1 both give 0.64.
TEST(PowerMap, OrderTwoIsTheLogisticMapWithRScaledByFour) {
    const UnimodalMap power = PowerMap(2);
    const UnimodalMap logistic = LogisticMap();
    for (const double r : {0.25, 0.8, 1.0}) {
        for (const double x : {0.0, 0.2, 0.5, 0.77, 1.0}) {
            EXPECT_NEAR(power.Value(x, r), logistic.Value(x, 4 * r), 1e-15);
            EXPECT_NEAR(power.Evaluate(x, r).dx, logistic.Evaluate(x, 4 * r).dx, 1e-14);
        }
    }
}

TEST(PowerMap, ExponentIsKeptInItsRange) {
    EXPECT_EQ(PowerMap(12).Exponent(), 12);
    EXPECT_EQ(PowerMap(1.1).Exponent(), 1.1);
    EXPECT_EQ(PowerMap(1.0).Exponent(), kPowerMapMinExponent);
    EXPECT_EQ(PowerMap(-7).Exponent(), kPowerMapMinExponent);
    EXPECT_EQ(PowerMap(1e300).Exponent(), kPowerMapMaxExponent);
    EXPECT_EQ(PowerMap(std::numeric_limits<double>::infinity()).Exponent(), kPowerMapMaxExponent);
    // NaN compares false with both limits, so it cannot be clamped to either one; it becomes 2,
    // while infinity goes to the maximum.
    EXPECT_EQ(PowerMap(std::numeric_limits<double>::quiet_NaN()).Exponent(), 2);
    EXPECT_EQ(PowerMap(std::numeric_limits<double>::quiet_NaN()).Name(), "power z=2");
}

// The top lies at x = 1 / r with height exp(r - 1) / r, so r = 4 gives e^3 / 4, about 5.02. The
// top moves with r at the rate -1 / r^2 = -1/16.
TEST(RickerMap, IntervalReachesTheHumpsHeight) {
    const UnimodalMap ricker = RickerMap();
    EXPECT_EQ(ricker.XInterval(1).high, 1);
    EXPECT_NEAR(ricker.XInterval(4).high, std::exp(3.0) / 4, 1e-15);
    EXPECT_EQ(ricker.CriticalPoint(4.0), 0.25);
    EXPECT_EQ(ricker.CriticalPointSlope(4.0), -1.0 / 16);
    // No top at r = 0: the interval is endless, not a trap.
    EXPECT_TRUE(std::isinf(ricker.XInterval(0).high));
    EXPECT_TRUE(std::isinf(ricker.XInterval(-1).high));
    // Unlike Ricker's, the sine map's interval stays at 1 although its hump is only 0.5 high here.
    EXPECT_EQ(SineMap().XInterval(0.5).high, 1);
}

}  // namespace
}  // namespace tarvel
