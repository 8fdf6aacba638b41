#include "map_cascade.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>

#include "map_parser.h"
#include "map_superstable_reference.h"
#include "row_name.h"
#include "shown_digits.h"

namespace tarvel {
namespace {

namespace reference = map_superstable_reference;

// R_0 ... R_kLastReference in each reference table.
constexpr std::size_t kLastReference = std::size(reference::kSine) - 1;

// delta_n from the true R_{n-2}, R_{n-1}, R_n. In long double even the
// smallest gap (power z=4's R_9 - R_8, 4.5e-8) keeps some 12 significant
// digits, twice what double's delta_9 shows.
long double TrueDelta(const long double* superstable, std::size_t n) {
    return (superstable[n - 1] - superstable[n - 2]) / (superstable[n] - superstable[n - 1]);
}

// d_n = f^(2^(n-1))(c) - c at the true R_n, in long double: the ratios of
// these are within 1e-12 of the logistic map's true alpha_n up to n = 8, far
// below the digits double shows.
long double TrueCycleOffset(const UnimodalMap& map, const long double* superstable,
                            long double scale, std::size_t n) {
    const long double r = superstable[n] * scale;
    const long double top = map.CriticalPoint(r);
    long double x = top;
    for (std::uint64_t k = 0; k < (std::uint64_t{1} << (n - 1)); ++k) {
        x = map.Value(x, r);
    }
    return x - top;
}

struct UniversalRow {
    const char* name;
    UnimodalMap (*make)();
    // R_0 ... R_kLastReference of the map, once multiplied by the scale.
    const long double* superstable;
    long double scale;
    long double delta;
    long double alpha;
};

class MapCascadeTest : public ::testing::TestWithParam<UniversalRow> {
  protected:
    static Cascade<double> Measure(const UniversalRow& row) {
        const MapCascade<double> measured = MeasureMapCascade<double>(row.make(), 100);
        EXPECT_EQ(measured.end, CascadeEnd::PrecisionLimit);
        return measured.cascade;
    }
};

// Every quadratic top has the logistic map's delta and alpha; a quartic one
// its own. As far as double goes, the limits show only right digits, and
// enough of them to tell the constants apart.
TEST_P(MapCascadeTest, ConstantsOfTheTopWithOnlyRightDigits) {
    constexpr std::size_t kLeastDecimals = 3;
    const UniversalRow& row = GetParam();
    const Cascade<double> cascade = Measure(row);
    ASSERT_GE(cascade.rows.size(), 12u);
    for (const CascadeRow<double>& term : cascade.rows) {
        EXPECT_EQ(term.period, 1LL << term.n);
    }
    const std::string delta = Shown(cascade.delta);
    const std::string alpha = Shown(cascade.alpha);
    EXPECT_GE(Decimals(delta), kLeastDecimals) << delta;
    EXPECT_GE(Decimals(alpha), kLeastDecimals) << alpha;
    EXPECT_TRUE(DigitsRight(delta, row.delta));
    EXPECT_TRUE(DigitsRight(alpha, row.alpha));
}

// Each delta_n and alpha_n is a value of its own, not a guess at the limit:
// every digit shown is right against the true delta_n and alpha_n of the map,
// and there are as many as the precision of R_n gives (as guesses at the
// limit they would show at most 4 decimals up to n = 9).
TEST_P(MapCascadeTest, RatiosShownAsValuesOfTheirOwn) {
    constexpr std::size_t kLeastDecimals = 5;
    const UniversalRow& row = GetParam();
    const Cascade<double> cascade = Measure(row);
    ASSERT_GT(cascade.rows.size(), kLastReference);
    for (std::size_t n = 2; n <= kLastReference; ++n) {
        SCOPED_TRACE("n = " + std::to_string(n));
        const std::string delta = Shown(cascade.rows[n].delta);
        EXPECT_GE(Decimals(delta), kLeastDecimals) << delta;
        EXPECT_TRUE(DigitsRight(delta, TrueDelta(row.superstable, n)));
    }
    if (std::numeric_limits<long double>::digits <= std::numeric_limits<double>::digits) {
        GTEST_SKIP() << "the true alpha_n needs a long double wider than double";
    }
    const UnimodalMap map = row.make();
    for (std::size_t n = 1; n < kLastReference; ++n) {
        SCOPED_TRACE("n = " + std::to_string(n));
        const std::string alpha = Shown(cascade.rows[n].alpha);
        EXPECT_GE(Decimals(alpha), kLeastDecimals) << alpha;
        EXPECT_TRUE(
            DigitsRight(alpha, TrueCycleOffset(map, row.superstable, row.scale, n) /
                                   TrueCycleOffset(map, row.superstable, row.scale, n + 1)));
    }
}

constexpr long double kQuadraticDelta = 4.669201609102990671853L;
constexpr long double kQuadraticAlpha = -2.502907875095892822283L;

// PowerMap(2) is the logistic map with r divided by 4: the same x, delta_n
// and alpha_n.
INSTANTIATE_TEST_SUITE_P(
    Maps, MapCascadeTest,
    ::testing::Values(
        UniversalRow{"logistic", LogisticMap, reference::kLogistic, 1, kQuadraticDelta,
                     kQuadraticAlpha},
        UniversalRow{"sine", SineMap, reference::kSine, 1, kQuadraticDelta, kQuadraticAlpha},
        UniversalRow{"Ricker", RickerMap, reference::kRicker, 1, kQuadraticDelta, kQuadraticAlpha},
        UniversalRow{"power z=2", [] { return PowerMap(2); }, reference::kLogistic, 0.25L,
                     kQuadraticDelta, kQuadraticAlpha},
        UniversalRow{"power z=4", [] { return PowerMap(4); }, reference::kPower, 1, 7.2846862171L,
                     -1.6903029714L},
        UniversalRow{"typed sine", [] { return *ParseMap("r*sin(pi*x)").map; }, reference::kSine, 1,
                     kQuadraticDelta, kQuadraticAlpha}));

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
