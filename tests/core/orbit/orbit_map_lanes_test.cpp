// The lanes of any map against the map's own scalar evaluation: each step
// within a few ulps of UnimodalMap::Value at the lane's previous value, each
// recorded slope close to UnimodalMap::Evaluate's; and where an orbit leaves
// the map's interval, or turns NaN or infinite, the step it escapes at.
#include "orbit_map_lanes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "library_sine.h"
#include "map_parser.h"
#include "row_name.h"

namespace tarvel {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

UnimodalMap Typed(const char* text, MapInterval r = kFormulaParameterRange) {
    const ParsedMap parsed = ParseMap(text, r);
    EXPECT_TRUE(parsed.map.has_value()) << text << ": " << parsed.error;
    return parsed.map.value_or(LogisticMap());
}

// |actual - expected| in ulps of max(|expected|, scale).
double UlpsApart(double actual, double expected, double scale) {
    const double magnitude = std::max(std::abs(expected), scale);
    return std::abs(actual - expected) / (std::nextafter(magnitude, kInfinity) - magnitude);
}

struct StepRow {
    const char* name;
    UnimodalMap map;
    double rLow;
    double rHigh;
    // Steps are compared in ulps of the value, or of r where the formula
    // subtracts a power from 1 and the value can be far below its terms: there
    // the library's pow, itself up to an ulp off, differs from the lanes'
    // power by an ulp of the terms, not of the difference.
    bool ulpsOfR;
    double maxUlps;
};

class MapLanesStepTest : public testing::TestWithParam<StepRow> {};

TEST_P(MapLanesStepTest, EachStepIsTheScalarMapWithinAFewUlps) {
    const StepRow& row = GetParam();
    // The scalar map's sine is the C library's.
    if (std::string(row.name).find("sin") != std::string::npos && !LibrarySineIsAccurate()) {
        GTEST_SKIP() << "this C library's sine is no reference";
    }
    OrbitMapLanes lanes(row.map);
    OrbitLanes state;
    for (int lane = 0; lane < kOrbitLanes; ++lane) {
        state.r[lane] = row.rLow + (row.rHigh - row.rLow) * lane / (kOrbitLanes - 1);
    }
    lanes.Start(state, 0.3);
    constexpr int kSteps = 1500;
    std::vector<double> values(std::size_t{kSteps} * kOrbitLanes);
    std::vector<double> slopes(values.size());
    lanes.Advance(state, 100);
    lanes.Record(state, kSteps, values.data(), slopes.data());
    double worst = 0;
    std::string worstAt;
    int compared = 0;
    for (int lane = 0; lane < kOrbitLanes; ++lane) {
        const double r = state.r[lane];
        for (int step = 0; step + 1 < kSteps; ++step) {
            const double x = values[step * kOrbitLanes + lane];
            const double next = values[(step + 1) * kOrbitLanes + lane];
            if (std::isnan(next)) {
                break;  // escaped
            }
            const double ulps = UlpsApart(next, row.map.Value(x, r), row.ulpsOfR ? r : 0.0);
            if (ulps > worst) {
                worst = ulps;
                worstAt = "r " + std::to_string(r) + ", x " + std::to_string(x);
            }
            const double slope = row.map.Evaluate(x, r).dx;
            EXPECT_NEAR(slopes[step * kOrbitLanes + lane], slope, 1e-12 * (1 + std::abs(slope)))
                << "slope at r " << r << ", x " << x;
            ++compared;
        }
    }
    EXPECT_GT(compared, kOrbitLanes * kSteps / 2);
    EXPECT_LE(worst, row.maxUlps) << worstAt;
}

INSTANTIATE_TEST_SUITE_P(
    Maps, MapLanesStepTest,
    testing::Values(
        StepRow{"sine: r sin(pi x), 2 ulps", SineMap(), 0.5, 1, false, 2},
        StepRow{"tent: exact", TentMap(), 0.5, 2, false, 0},
        StepRow{"power z=4: 4 ulps of r", PowerMap(4), 0.5, 1, true, 4},
        StepRow{"power z=1.5: 4 ulps of r", PowerMap(1.5), 0.5, 1, true, 4},
        StepRow{"Ricker: 2 ulps", RickerMap(), 0.5, 4, false, 2},
        StepRow{"typed r*x*(1-x): exact", Typed("r*x*(1-x)"), 2.5, 4, false, 0},
        StepRow{"typed r*sin(pi*x): 2 ulps", Typed("r*sin(pi*x)", {0, 1}), 0.5, 1, false, 2},
        StepRow{"typed powers and quotients: 4 ulps of r",
                Typed("r*(1-(2*x-1)^2)/(1+0*x^3)", {0, 1}), 0.5, 1, true, 4},
        StepRow{"typed cos, exp, log, sqrt, abs: 6 ulps, five functions in a row",
                Typed("r*cos(pi*(x-0.5))*exp(-abs(x-0.5))*sqrt(1-log(1+x)/4)", {0, 1}), 0.5, 1,
                false, 6},
        StepRow{"typed min, max, tan, x^r: 4 ulps",
                Typed("min(max(r*tan(x*pi/4)^0.5*x^r*4*(1-x), 0), 1)", {0, 1}), 0.5, 1, false, 4}));

struct EscapeRow {
    const char* name;
    UnimodalMap map;
    double r;
    double x0;
    int escape;  // -1: never
};

class MapLanesEscapeTest : public testing::TestWithParam<EscapeRow> {};

// The first step n whose x(n) is outside the map's widened interval, or NaN,
// by a plain loop over the scalar map.
int ScalarEscape(const UnimodalMap& map, double r, double x, int steps) {
    const MapInterval interval = map.XInterval(r);
    const double slack = (interval.high - interval.low) * kOrbitEscapeSlack;
    for (int step = 0; step < steps; ++step) {
        if (!(x >= interval.low - slack && x <= interval.high + slack)) {
            return step;
        }
        x = map.Value(x, r);
    }
    return -1;
}

TEST_P(MapLanesEscapeTest, TheOrbitEscapesWhereItLeavesTheInterval) {
    const EscapeRow& row = GetParam();
    constexpr int kSteps = 300;
    EXPECT_EQ(ScalarEscape(row.map, row.r, row.x0, kSteps), row.escape) << "the scalar map";
    OrbitMapLanes lanes(row.map);
    OrbitLanes state;
    for (int lane = 0; lane < kOrbitLanes; ++lane) {
        state.r[lane] = row.r;
    }
    lanes.Start(state, row.x0);
    // In two calls, across the seam.
    lanes.Advance(state, 2);
    std::vector<double> values(std::size_t{kSteps} * kOrbitLanes);
    std::vector<double> slopes(values.size());
    lanes.Record(state, kSteps - 2, values.data(), slopes.data());
    for (int lane = 0; lane < kOrbitLanes; ++lane) {
        EXPECT_EQ(state.escape[lane], row.escape) << "lane " << lane;
    }
    // Nothing but NaN is recorded from the escape on.
    for (int step = std::max(row.escape, 2); row.escape >= 0 && step < kSteps; ++step) {
        EXPECT_TRUE(std::isnan(values[(step - 2) * kOrbitLanes])) << "step " << step;
        EXPECT_TRUE(std::isnan(slopes[(step - 2) * kOrbitLanes])) << "step " << step;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Maps, MapLanesEscapeTest,
    testing::Values(
        EscapeRow{"sine above its range: 1.2 sin(pi/2) = 1.2 at step 1", SineMap(), 1.2, 0.5, 1},
        EscapeRow{"sine at r = 1 stays inside", SineMap(), 1, 0.3, -1},
        EscapeRow{"x(0) above the interval: step 0", SineMap(), 0.8, 1.5, 0},
        EscapeRow{"x(0) NaN: step 0", TentMap(), 1.5, std::numeric_limits<double>::quiet_NaN(), 0},
        EscapeRow{"x(0) infinite: step 0", PowerMap(3), 0.9, kInfinity, 0},
        EscapeRow{"tent above 2 leaves [0, 1]", TentMap(), 2.5, 0.45, 1},
        EscapeRow{"Ricker keeps below its hump", RickerMap(), 3.9, 0.1, -1},
        EscapeRow{"division by zero: infinite at step 1", Typed("r/(x-0.5)"), 1, 0.5, 1},
        EscapeRow{"0/0: NaN at step 1", Typed("(x-0.5)/(x-0.5)*r"), 1, 0.5, 1},
        EscapeRow{"log of 0: -infinity at step 1", Typed("log(x)+r"), 0, 0, 1},
        EscapeRow{"sqrt of a negative number: NaN at step 1", Typed("sqrt(x-0.7)"), 1, 0.5, 1},
        EscapeRow{"exp overflows: infinite at step 1", Typed("exp(1000*r*x)"), 1, 0.9, 1},
        EscapeRow{"a product overflows: infinite at step 1", Typed("x*1e300*1e300*r"), 1, 0.5, 1},
        EscapeRow{"0 to a negative power: infinite at step 1", Typed("x^(-r)"), 1, 0, 1},
        EscapeRow{"sin of a huge argument: below 0 at step 1", Typed("sin(1e300*x)"), 1, 0.5, 1},
        EscapeRow{"doubling leaves at step 2", Typed("2*x"), 1, 0.3, 2},
        EscapeRow{"typed logistic above 4: as the built-in's step 2", Typed("r*x*(1-x)", {0, 5}),
                  4.49, 0.9, 2}));

}  // namespace
}  // namespace tarvel
