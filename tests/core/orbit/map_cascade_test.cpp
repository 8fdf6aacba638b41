#include "map_cascade.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "cascade_digits.h"
#include "map_parser.h"
#include "row_name.h"

namespace tarvel {
namespace {

// The shown text lies within half a unit of its last digit of `truth`, and
// shows at least `least` decimals.
::testing::AssertionResult DigitsRight(const std::optional<Estimate<double>>& estimate,
                                       long double truth, int least) {
    if (!estimate) {
        return ::testing::AssertionFailure() << "nothing measured";
    }
    const std::string shown = RightDigits(estimate->value, estimate->error);
    if (shown.empty()) {
        return least == 0 ? ::testing::AssertionSuccess() << "no digit shown"
                          : ::testing::AssertionFailure() << "no digit shown";
    }
    long double value = 0;
    std::from_chars(shown.data(), shown.data() + shown.size(), value);
    const std::size_t point = shown.find('.');
    const int decimals =
        point == std::string::npos ? 0 : static_cast<int>(shown.size() - point - 1);
    const long double halfUnit = 0.5L * std::pow(10.0L, -decimals);
    if (std::abs(value - truth) > halfUnit) {
        return ::testing::AssertionFailure() << shown << " is off " << static_cast<double>(truth);
    }
    if (decimals < least) {
        return ::testing::AssertionFailure() << shown << " has fewer than " << least << " decimals";
    }
    return ::testing::AssertionSuccess() << shown;
}

struct UniversalRow {
    const char* name;
    UnimodalMap (*make)();
    long double delta;
    long double alpha;
};

class MapCascadeTest : public ::testing::TestWithParam<UniversalRow> {};

// Every quadratic top has the logistic map's delta and alpha; a quartic one
// its own. As far as double goes, each shows only right digits, and enough
// of them to tell the constants apart.
TEST_P(MapCascadeTest, ConstantsOfTheTopWithOnlyRightDigits) {
    const UniversalRow& row = GetParam();
    const MapCascade<double> measured = MeasureMapCascade<double>(row.make(), 100);
    EXPECT_EQ(measured.end, CascadeEnd::PrecisionLimit);
    const Cascade<double>& cascade = measured.cascade;
    ASSERT_GE(cascade.rows.size(), 12u);
    EXPECT_TRUE(DigitsRight(cascade.delta, row.delta, 3));
    EXPECT_TRUE(DigitsRight(cascade.alpha, row.alpha, 3));
    for (const CascadeRow<double>& term : cascade.rows) {
        SCOPED_TRACE("n = " + std::to_string(term.n));
        EXPECT_EQ(term.period, 1LL << term.n);
        if (term.delta) {
            EXPECT_TRUE(DigitsRight(term.delta, row.delta, 0));
        }
        if (term.alpha) {
            EXPECT_TRUE(DigitsRight(term.alpha, row.alpha, 0));
        }
    }
}

constexpr long double kQuadraticDelta = 4.669201609102990671853L;
constexpr long double kQuadraticAlpha = -2.502907875095892822283L;

INSTANTIATE_TEST_SUITE_P(
    Maps, MapCascadeTest,
    ::testing::Values(
        UniversalRow{"logistic", LogisticMap, kQuadraticDelta, kQuadraticAlpha},
        UniversalRow{"sine", SineMap, kQuadraticDelta, kQuadraticAlpha},
        UniversalRow{"Ricker", RickerMap, kQuadraticDelta, kQuadraticAlpha},
        UniversalRow{"power z=2", [] { return PowerMap(2); }, kQuadraticDelta, kQuadraticAlpha},
        UniversalRow{"power z=4", [] { return PowerMap(4); }, 7.2846862171L, -1.6903029714L},
        UniversalRow{"typed sine", [] { return *ParseMap("r*sin(pi*x)").map; }, kQuadraticDelta,
                     kQuadraticAlpha}));

TEST(MapCascade, LogisticMapIsTheLogisticCascade) {
    const MapCascade<double> measured = MeasureMapCascade<double>(LogisticMap(), 100);
    const Cascade<double> logistic = MeasureCascade<double>(100);
    ASSERT_EQ(measured.cascade.rows.size(), logistic.rows.size());
    for (std::size_t n = 0; n < logistic.rows.size(); ++n) {
        EXPECT_EQ(measured.cascade.rows[n].r.value, logistic.rows[n].r.value);
    }
    ASSERT_TRUE(measured.cascade.delta && logistic.delta);
    EXPECT_EQ(measured.cascade.delta->value, logistic.delta->value);
}

// Aitken extrapolations that agree to the last bit must not make R_inf look
// exact: its error is at least the terms' own.
TEST(MapCascade, LimitsAreNoBetterThanTheirTerms) {
    for (const double z : {3.0, 4.0, 6.0}) {
        const Cascade<double> cascade = MeasureMapCascade<double>(PowerMap(z), 100).cascade;
        ASSERT_TRUE(cascade.rInfinity && cascade.delta && cascade.alpha) << z;
        EXPECT_GE(cascade.rInfinity->error, cascade.rows.back().r.error) << z;
        EXPECT_GT(cascade.delta->error, 0) << z;
        EXPECT_GT(cascade.alpha->error, 0) << z;
    }
}

TEST(MapCascade, TentMapHasNone) {
    const MapCascade<double> measured = MeasureMapCascade<double>(TentMap(), 100);
    EXPECT_EQ(measured.end, CascadeEnd::NoSmoothTop);
    EXPECT_TRUE(measured.cascade.rows.empty());
    EXPECT_FALSE(measured.cascade.rInfinity || measured.cascade.delta || measured.cascade.alpha);
}

}  // namespace
}  // namespace tarvel
