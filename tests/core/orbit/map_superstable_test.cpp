#include "map_superstable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <string_view>
#include <vector>

#include "map_parser.h"
#include "map_superstable_reference.h"
#include "row_name.h"
#include "superstable.h"

namespace tarvel {
namespace {

using namespace map_superstable_reference;

UnimodalMap Typed(std::string_view text, MapInterval x = kFormulaXInterval) {
    return *ParseMap(text, kFormulaParameterRange, x).map;
}

struct ReferenceRow {
    const char* name;
    UnimodalMap (*make)();
    const long double* reference;
};

class MapSuperstableTest : public ::testing::TestWithParam<ReferenceRow> {};

TEST_P(MapSuperstableTest, FirstNineAgainstHighPrecision) {
    const ReferenceRow& row = GetParam();
    const UnimodalMap map = row.make();
    const MapSuperstable<double> found = SuperstableParameters(map, 9);
    EXPECT_EQ(found.end, CascadeEnd::Reached);
    ASSERT_EQ(found.r.size(), 9u);
    ASSERT_EQ(found.error.size(), 9u);
    // Long double only where it is the hardware's 80-bit format; elsewhere it
    // is software arithmetic, which the cascade does not use.
    const bool wide = std::numeric_limits<long double>::digits == 64;
    const MapSuperstable<long double> wideFound =
        wide ? FindMapSuperstable<long double>(map, 9) : MapSuperstable<long double>{};
    if (wide) {
        ASSERT_EQ(wideFound.r.size(), 9u);
    }
#ifdef __EMSCRIPTEN__
    // musl's sin and exp round differently from glibc's, and the estimate is
    // statistical: there it may fall short by one more ulp.
    constexpr bool kOneMoreUlp = true;
#else
    constexpr bool kOneMoreUlp = false;
#endif
    for (std::size_t n = 0; n < 9; ++n) {
        SCOPED_TRACE("R_" + std::to_string(n));
        EXPECT_NEAR(found.r[n], static_cast<double>(row.reference[n]), 1e-12);
        if (wide) {
            EXPECT_NEAR(static_cast<double>(wideFound.r[n] - row.reference[n]), 0.0, 1e-12);
        }
        // The error estimate covers the true error.
        const double margin = kOneMoreUlp ? std::nextafter(found.r[n], 10.0) - found.r[n] : 0.0;
        EXPECT_LE(std::abs(found.r[n] - row.reference[n]), found.error[n] + margin + 1e-29L);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Maps, MapSuperstableTest,
    ::testing::Values(ReferenceRow{"sine", SineMap, kSine},
                      ReferenceRow{"power z=4", [] { return PowerMap(4); }, kPower},
                      ReferenceRow{"Ricker: the top moves with r", RickerMap, kRicker},
                      ReferenceRow{"typed sine", [] { return Typed("r*sin(pi*x)"); }, kSine},
                      ReferenceRow{"typed logistic", [] { return Typed("r*x*(1-x)"); }, kLogistic},
                      ReferenceRow{"typed power z=4", [] { return Typed("r*(1-(2*x-1)^4)"); },
                                   kPower},
                      ReferenceRow{"typed Ricker: a numerical top that moves with r",
                                   [] {
                                       return Typed("x*exp(r*(1-x))", {0, 100});
                                   },
                                   kRicker}));

TEST(MapSuperstable, PowerMapOfOrderFourHasItsOwnDelta) {
    const std::vector<double> r = SuperstableParameters(PowerMap(4), 9).r;
    ASSERT_EQ(r.size(), 9u);
    const double delta8 = (r[7] - r[6]) / (r[8] - r[7]);
    EXPECT_NEAR(delta8, 7.2847, 1e-3);
}

TEST(MapSuperstable, TypedSineAgreesWithTheBuiltInAsFarAsDoubleGoes) {
    const MapSuperstable<double> typed = SuperstableParameters(Typed("r*sin(pi*x)"), 100);
    const MapSuperstable<double> builtIn = SuperstableParameters(SineMap(), 100);
    EXPECT_EQ(typed.end, CascadeEnd::PrecisionLimit);
    EXPECT_EQ(builtIn.end, CascadeEnd::PrecisionLimit);
    ASSERT_GE(builtIn.r.size(), 15u);
    ASSERT_EQ(typed.r.size(), builtIn.r.size());
    for (std::size_t n = 0; n < builtIn.r.size(); ++n) {
        EXPECT_NEAR(typed.r[n], builtIn.r[n], 1e-12) << "R_" << n;
    }
}

// A top flatter than quadratic has a smaller delta, so its gaps shrink more
// slowly: the search stops at the longest cycle it takes on.
TEST(MapSuperstable, StopsAtTheLongestCycle) {
    const MapSuperstable<double> found = SuperstableParameters(PowerMap(1.5), 100);
    EXPECT_LE(found.r.size(), static_cast<std::size_t>(kMapMaxLevel + 1));
    EXPECT_TRUE(found.end == CascadeEnd::LevelLimit || found.end == CascadeEnd::PrecisionLimit);
    ASSERT_GE(found.r.size(), 15u);
    // delta_12, whose gaps are far above the rounding noise on every runtime:
    // the deepest ratios are made of gaps as small as R_n's errors.
    const std::size_t n = 12;
    const double delta = (found.r[n - 1] - found.r[n - 2]) / (found.r[n] - found.r[n - 1]);
    EXPECT_NEAR(delta, 3.8006, 0.001);
}

TEST(MapSuperstable, LogisticMapIsTheLogisticSearchToTheBit) {
    const MapSuperstable<double> found = SuperstableParameters(LogisticMap(), 1000);
    EXPECT_EQ(found.r, SuperstableParameters(1000));
    EXPECT_EQ(found.end, CascadeEnd::PrecisionLimit);
    EXPECT_EQ(SuperstableParameters(LogisticMap(), 5).end, CascadeEnd::Reached);
    EXPECT_EQ(FindMapSuperstable<long double>(LogisticMap(), 12).r, SuperstableParametersLong(12));
}

struct EndRow {
    const char* name;
    UnimodalMap (*make)();
    int count;
    CascadeEnd end;
    std::size_t found;
};

class MapSuperstableEndTest : public ::testing::TestWithParam<EndRow> {};

TEST_P(MapSuperstableEndTest, SaysWhyItEnds) {
    const EndRow& row = GetParam();
    const MapSuperstable<double> found = SuperstableParameters(row.make(), row.count);
    EXPECT_EQ(found.end, row.end);
    EXPECT_EQ(found.r.size(), row.found);
    EXPECT_EQ(found.error.size(), found.r.size());
}

INSTANTIATE_TEST_SUITE_P(
    Maps, MapSuperstableEndTest,
    ::testing::Values(
        EndRow{"nothing asked", SineMap, 0, CascadeEnd::Reached, 0},
        EndRow{"the tent map has no cascade", TentMap, 10, CascadeEnd::NoSmoothTop, 0},
        EndRow{"three humps", [] { return Typed("r*sin(3*pi*x)^2"); }, 10, CascadeEnd::NeedsOneHump,
               0},
        EndRow{"no hump", [] { return Typed("r*x"); }, 10, CascadeEnd::NeedsOneHump, 0},
        EndRow{"the top never reaches itself in the r range", [] { return Typed("r*x*(1-x)/10"); },
               10, CascadeEnd::NotFound, 0},
        EndRow{"a corner typed", [] { return Typed("r*min(x,1-x)"); }, 10, CascadeEnd::NotFound,
               1}));

// Maps that overflow, divide by zero or give NaN on the way: the search ends
// with a reason, every value it gives is finite, and UBSan sees nothing
// undefined.
TEST(MapSuperstable, FaultyMapsEndCleanly) {
    for (const std::string_view text :
         {"exp(1000*r)*x*(1-x)", "r*x*(1-x)*(1+1/(r-3))", "r*x*(1-x)+log(x-0.25)*0",
          "r*x*(1-x)/(x-0.5)^0", "(r*x*(1-x))^1e300", "r*sqrt(x*(1-x))*2"}) {
        SCOPED_TRACE(std::string(text));
        const MapSuperstable<double> found = SuperstableParameters(Typed(text), 30);
        for (const double r : found.r) {
            EXPECT_TRUE(std::isfinite(r));
        }
        for (std::size_t n = 1; n < found.r.size(); ++n) {
            EXPECT_GT(found.r[n], found.r[n - 1]);
        }
    }
}

}  // namespace
}  // namespace tarvel
