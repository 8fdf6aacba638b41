#include "map_superstable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string_view>
#include <vector>

#include "map_parser.h"
#include "row_name.h"
#include "superstable.h"

namespace tarvel {
namespace {

// R_0 ... R_9 to 30 digits, computed apart from this program with mpmath at
// 80 digits: g's first sign change on a grid for R_0 ... R_2 and near
// R_{n-1} + (R_{n-1} - R_{n-2}) / delta_{n-1} later, bisected, then Newton
// on g(r) = f^(2^n)(c(r)) - c(r) with g' carried, to 70 digits.
const long double kLogistic[] = {
    2.0L,
    3.23606797749978969640917366873L,
    3.49856169932770151999894538194L,
    3.55464086276882486536608185195L,
    3.56666737985626851397263115746L,
    3.56924353163711033780824951091L,
    3.56979529374994462051535252961L,
    3.56991346542234851484097351967L,
    3.56993877423330548779344606756L,
    3.56994419460806493324363334387L,
};
const long double kSine[] = {
    0.5L,
    0.777733766171606094557190716173L,
    0.846382171706679420948321329919L,
    0.86145035088263240798018269843L,
    0.864694180745869145792642685905L,
    0.865389673405015263986220600458L,
    0.865538661604519029452720155101L,
    0.865570571919758691798489623912L,
    0.865577406205683415886289438816L,
    0.865578869903819223505091352962L,
};
// z = 4
const long double kPower[] = {
    0.5L,
    0.909586256698082219849785594171L,
    0.960781249408034110681335116785L,
    0.967549491963498262766893904886L,
    0.968472852008460697430179608556L,
    0.968599266006643428127534121754L,
    0.968616607466569165255962681238L,
    0.968618987470916584214023612525L,
    0.968619314163937079787106183502L,
    0.968619359009638109203579014875L,
};
const long double kRicker[] = {
    1.0L,
    2.25643120862616967698273761661L,
    2.59351893268199016194982286762L,
    2.6710042640272302341240456864L,
    2.68778264339968986430595376799L,
    2.69138618912809503657248859072L,
    2.69215837621612778917579770155L,
    2.6923237754632659604631647905L,
    2.692359199820416172620312636L,
    2.69236678667523883869000385523L,
};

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
    const MapSuperstable<long double> wide = FindMapSuperstable<long double>(map, 9);
    ASSERT_EQ(wide.r.size(), 9u);
    for (std::size_t n = 0; n < 9; ++n) {
        SCOPED_TRACE("R_" + std::to_string(n));
        EXPECT_NEAR(found.r[n], static_cast<double>(row.reference[n]), 1e-12);
        EXPECT_NEAR(static_cast<double>(wide.r[n] - row.reference[n]), 0.0, 1e-12);
        // The error estimate covers the true error.
        EXPECT_LE(std::abs(found.r[n] - row.reference[n]), found.error[n] + 1e-29L);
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
    const std::size_t n = found.r.size() - 1;
    const double delta = (found.r[n - 1] - found.r[n - 2]) / (found.r[n] - found.r[n - 1]);
    EXPECT_NEAR(delta, 3.80, 0.05);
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
