// The orbit diagram of maps other than the logistic map: against a scalar
// reference (counts, period, lambda, escapes), typed formulas against the
// built-in maps they spell, maps that give NaN, infinities or overflow, and
// the views each map's requests accept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>
#include "std_compat.h"

#include "map_parser.h"
#include "orbit_diagram.h"
#include "orbit_map_domain.h"
#include "orbit_map_lanes.h"
#include "orbit_period.h"
#include "row_name.h"

namespace tarvel {
namespace {

UnimodalMap Typed(const char* text, MapInterval r = kFormulaParameterRange,
                  MapInterval x = kFormulaXInterval) {
    const ParsedMap parsed = ParseMap(text, r, x);
    EXPECT_TRUE(parsed.map.has_value()) << text << ": " << parsed.error;
    return parsed.map.value_or(LogisticMap());
}

// One column by a plain loop over the scalar map: the plotted values, the
// step of the escape (-1: none), lambda over the plotted values.
struct ReferenceColumn {
    std::vector<double> plotted;
    int escape = -1;
    double lyapunov = 0;
};

ReferenceColumn Reference(const UnimodalMap& map, double r, double x, int transient, int plotted) {
    ReferenceColumn column;
    const MapInterval interval = map.XInterval(r);
    const double slack = (interval.high - interval.low) * kOrbitEscapeSlack;
    double sum = 0;
    for (int step = 0; step < transient + plotted; ++step) {
        if (!(x >= interval.low - slack && x <= interval.high + slack)) {
            column.escape = step;
            return column;
        }
        if (step >= transient) {
            column.plotted.push_back(x);
            sum += std::log(std::abs(map.Evaluate(x, r).dx));
        }
        x = map.Value(x, r);
    }
    column.lyapunov = sum / plotted;
    return column;
}

class SineDiagramTest : public testing::TestWithParam<int> {};

TEST_P(SineDiagramTest, ColumnsAgreeWithTheScalarMap) {
    OrbitRequest request;
    request.map = SineMap();
    request.view = {0.6, 1.0, 0.0, 1.0};
    request.width = 2 * kOrbitLanes + 7;
    request.height = 61;
    request.x0 = 0.3;
    request.transient = 1500;
    request.plotted = 700;
    const auto diagram = ComputeOrbitDiagram(request, {}, GetParam());
    ASSERT_TRUE(diagram.has_value());
    int periodic = 0;
    int chaotic = 0;
    for (int column = 0; column < request.width; ++column) {
        const double r = OrbitColumnR(request.view, request.width, column);
        const ReferenceColumn reference =
            Reference(request.map, r, request.x0, request.transient, request.plotted);
        SCOPED_TRACE("column " + std::to_string(column) + ", r " + std::to_string(r));
        ASSERT_EQ(diagram->escape[column], -1);
        ASSERT_EQ(reference.escape, -1);
        std::uint32_t total = 0;
        for (int row = 0; row < request.height; ++row) {
            total += diagram->Count(column, row);
        }
        EXPECT_EQ(total, static_cast<std::uint32_t>(request.plotted)) << "every value in view";
        const int period = DetectOrbitPeriod(reference.plotted.data(), request.plotted);
        EXPECT_EQ(diagram->period[column], period);
        // Along the cascade (below its limit near r = 0.8656) an orbit settles
        // on its cycle directly; in a window of the chaos beyond, a chaotic
        // transient parts the lanes from the scalar orbit, and each settles
        // at its own time, so only the period is the same there.
        if (period > 0 && r < 0.865) {
            // A settled cycle: the lanes reach the same points as the scalar
            // map, so the same pixels, and the same lambda.
            ++periodic;
            for (int row = 0; row < request.height; ++row) {
                std::uint32_t expected = 0;
                for (const double x : reference.plotted) {
                    expected += OrbitRowOf(request.view, request.height, x) == row ? 1 : 0;
                }
                EXPECT_EQ(diagram->Count(column, row), expected) << "row " << row;
            }
            // A cycle's lambda is its own mean over one period.
            double cycleSum = 0;
            for (int i = request.plotted - period; i < request.plotted; ++i) {
                cycleSum += std::log(std::abs(request.map.Evaluate(reference.plotted[i], r).dx));
            }
            EXPECT_NEAR(diagram->lyapunov[column], cycleSum / period, 1e-12);
            EXPECT_EQ(diagram->lyapunovError[column], 0) << "a settled cycle's lambda is exact";
        } else if (reference.lyapunov > 0.05) {
            // Chaos: orbits a few ulps apart part ways, so lambda agrees only
            // as an average over a different stretch of the same attractor.
            ++chaotic;
            EXPECT_NEAR(diagram->lyapunov[column], reference.lyapunov, 0.1);
            // Its error from the batch means: small but not nothing.
            EXPECT_GT(diagram->lyapunovError[column], 0);
            EXPECT_LT(diagram->lyapunovError[column], 0.1);
        }
    }
    EXPECT_GT(periodic, 20);
    EXPECT_GT(chaotic, 5);
}

INSTANTIATE_TEST_SUITE_P(Threads, SineDiagramTest, testing::Values(1, 2, 3));

TEST(MapDiagram, LambdaIsTheAverageLogSlopeOfTheLanesOwnValues) {
    // The lanes' own plotted values, through the scalar derivative: lambda to
    // rounding, chaos or not; over the last period's values for a cycle.
    const UnimodalMap maps[] = {SineMap(), RickerMap(), PowerMap(4), TentMap(), Typed("r*x*(1-x)")};
    for (const UnimodalMap& map : maps) {
        const double top = map.ParameterRange().high;
        const std::vector<double> r = {0.7 * top, 0.8 * top, 0.9 * top, 0.97 * top, top};
        const auto traces = TraceOrbitColumns(r, 0.3, 500, 800, map);
        ASSERT_EQ(traces.size(), r.size());
        for (const OrbitColumnTrace& trace : traces) {
            const int count = trace.period > 0 ? trace.period : 800;
            double sum = 0;
            for (int i = 800 - count; i < 800; ++i) {
                sum += std::log(std::abs(map.Evaluate(trace.values[i], trace.r).dx));
            }
            EXPECT_NEAR(trace.lyapunov, sum / count, 1e-12) << map.Name() << ", r " << trace.r;
        }
    }
}

struct TwinRow {
    const char* name;
    UnimodalMap typed;
    UnimodalMap builtIn;
    OrbitView view;
    bool longCycles = false;  // some columns read cycles longer than kOrbitMaxPeriod
};

class TypedTwinTest : public testing::TestWithParam<TwinRow> {};

TEST_P(TypedTwinTest, TypedFormulaDrawsTheBuiltInMapsDiagram) {
    // The same operations in the same order: the same values bit for bit,
    // so the same counts, periods and escapes; lambda's slopes are rounded
    // in another order.
    const TwinRow& row = GetParam();
    OrbitRequest request;
    request.view = row.view;
    request.width = 3 * kOrbitLanes + 1;
    request.height = 97;
    request.x0 = 0.3;
    request.map = row.builtIn;
    const auto builtIn = ComputeOrbitDiagram(request);
    request.map = row.typed;
    const auto typed = ComputeOrbitDiagram(request);
    ASSERT_TRUE(builtIn.has_value());
    ASSERT_TRUE(typed.has_value());
    EXPECT_EQ(typed->counts, builtIn->counts);
    EXPECT_EQ(typed->period, builtIn->period);
    EXPECT_EQ(typed->escape, builtIn->escape);
    const int longest = *std::max_element(typed->period.begin(), typed->period.end());
    EXPECT_EQ(longest > kOrbitMaxPeriod, row.longCycles) << "longest period " << longest;
    for (int column = 0; column < request.width; ++column) {
        if (std::isfinite(builtIn->lyapunov[column])) {
            EXPECT_NEAR(typed->lyapunov[column], builtIn->lyapunov[column], 1e-12)
                << "column " << column;
        } else {
            EXPECT_EQ(typed->lyapunov[column], builtIn->lyapunov[column]) << "column " << column;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Maps, TypedTwinTest,
                         testing::Values(TwinRow{"r*x*(1-x) and the logistic map, r 2.5..4",
                                                 Typed("r*x*(1-x)"),
                                                 LogisticMap(),
                                                 {2.5, 4.0, 0.0, 1.0}},
                                         TwinRow{"r*x*(1-x) and the logistic map, zoomed",
                                                 Typed("r*x*(1-x)"),
                                                 LogisticMap(),
                                                 {3.82, 3.86, 0.4, 0.6}},
                                         TwinRow{"r*x*(1-x) and the logistic map, 128-cycles: "
                                                 "the lanes taken again for the long period",
                                                 Typed("r*x*(1-x)"),
                                                 LogisticMap(),
                                                 {3.569905, 3.569915, 0.0, 1.0},
                                                 true},
                                         TwinRow{"r*sin(pi*x) and the sine map",
                                                 Typed("r*sin(pi*x)", {0, 1}),
                                                 SineMap(),
                                                 {0.6, 1.0, 0.0, 1.0}},
                                         TwinRow{"x*exp(r*(1-x)) and the Ricker map",
                                                 Typed("x*exp(r*(1-x))", {0, 4}, {0, 20}),
                                                 RickerMap(),
                                                 {1.5, 3.0, 0.0, 3.0}}));

TEST(MapDiagram, TypedLogisticAboveFourEscapesWhereTheBuiltInClamps) {
    // The built-in map clamps and sticks at 0, the typed one escapes and
    // shows nothing more; both name the same step.
    const std::vector<double> r = {4.001, 4.2, 4.5, 5.0};
    const auto typed = TraceOrbitColumns(r, 0.3, 500, 1000, Typed("r*x*(1-x)", {0, 5}));
    const auto builtIn = TraceOrbitColumns(r, 0.3, 500, 1000);
    ASSERT_EQ(typed.size(), r.size());
    for (std::size_t i = 0; i < r.size(); ++i) {
        EXPECT_GE(builtIn[i].escape, 0) << r[i];
        EXPECT_EQ(typed[i].escape, builtIn[i].escape) << r[i];
        EXPECT_TRUE(std::isnan(typed[i].lyapunov)) << r[i];
        EXPECT_EQ(typed[i].period, 0) << r[i];
    }
}

struct FaultRow {
    const char* name;
    const char* formula;
    OrbitView view;
};

class FaultyMapTest : public testing::TestWithParam<FaultRow> {};

TEST_P(FaultyMapTest, NaNInfinityAndOverflowAreEscapes) {
    // Run under UBSan: no NaN or infinity reaches a conversion to int.
    const FaultRow& fault = GetParam();
    OrbitRequest request;
    request.map = Typed(fault.formula);
    request.view = fault.view;
    request.width = kOrbitLanes + 3;
    request.height = 40;
    request.x0 = 0.3;
    request.transient = 50;
    request.plotted = 300;
    const auto diagram = ComputeOrbitDiagram(request, {}, 2);
    ASSERT_TRUE(diagram.has_value());
    int escaped = 0;
    for (int column = 0; column < request.width; ++column) {
        const double r = OrbitColumnR(request.view, request.width, column);
        const ReferenceColumn reference =
            Reference(request.map, r, request.x0, request.transient, request.plotted);
        SCOPED_TRACE("column " + std::to_string(column) + ", r " + std::to_string(r));
        EXPECT_EQ(diagram->escape[column], reference.escape);
        std::uint32_t total = 0;
        for (int row = 0; row < request.height; ++row) {
            total += diagram->Count(column, row);
        }
        if (diagram->escape[column] >= 0) {
            ++escaped;
            EXPECT_TRUE(std::isnan(diagram->lyapunov[column]));
            EXPECT_EQ(diagram->period[column], 0);
            // Only values before the escape count.
            const int before = std::max(0, diagram->escape[column] - request.transient);
            EXPECT_LE(total, static_cast<std::uint32_t>(before));
        }
    }
    EXPECT_GT(escaped, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Formulas, FaultyMapTest,
    testing::Values(FaultRow{"division by zero", "r/(x-0.3)", {0, 4, 0, 1}},
                    FaultRow{"0/0", "(x-0.3)/(x-0.3)*r/4", {0, 4, 0, 1}},
                    FaultRow{"logarithm of 0 and below", "log(r*x*(1-x)-0.2)+1", {0, 4, 0, 1}},
                    FaultRow{"square root of a negative number", "sqrt(r*x-1)", {0, 4, 0, 1}},
                    FaultRow{"exp overflows", "exp(exp(exp(r*x*10)))", {0, 4, 0, 1}},
                    FaultRow{"a power overflows", "(r*x)^1000", {0, 4, 0, 1}},
                    FaultRow{"tan at its poles", "tan(r*x*pi)", {0, 4, 0, 1}},
                    FaultRow{"huge values everywhere", "x*1e308*r*1e308", {0, 4, 0, 1}}));

struct DomainRow {
    const char* name;
    UnimodalMap map;
    OrbitView view;
    bool valid;
};

class MapDomainTest : public testing::TestWithParam<DomainRow> {};

TEST_P(MapDomainTest, RequestsAcceptViewsInsideTheMapsDomain) {
    const DomainRow& row = GetParam();
    OrbitRequest request;
    request.map = row.map;
    request.view = row.view;
    request.width = 300;
    request.height = 200;
    EXPECT_EQ(IsValidOrbitRequest(request), row.valid);
    const auto diagram = ComputeOrbitDiagram(request);
    EXPECT_EQ(diagram.has_value(), row.valid);
}

INSTANTIATE_TEST_SUITE_P(
    Maps, MapDomainTest,
    testing::Values(
        DomainRow{"logistic: r up to 5", LogisticMap(), {0, 5, 0, 1}, true},
        DomainRow{"logistic: x above 1", LogisticMap(), {2, 4, 0, 1.5}, false},
        DomainRow{"sine: r up to 1", SineMap(), {0, 1, 0, 1}, true},
        DomainRow{"sine: r beyond 1", SineMap(), {0.5, 1.5, 0, 1}, false},
        DomainRow{"tent: r up to 2", TentMap(), {1, 2, 0, 1}, true},
        DomainRow{"Ricker: x up to its hump at r = 4", RickerMap(), {0, 4, 0, 5}, true},
        DomainRow{"Ricker: x beyond", RickerMap(), {0, 4, 0, 6}, false},
        DomainRow{"typed: its own ranges", Typed("r*x", {-2, 2}, {-1, 3}), {-2, 2, -1, 3}, true},
        DomainRow{
            "typed: r beyond its range", Typed("r*x", {-2, 2}, {-1, 3}), {-2, 2.5, -1, 3}, false}));

TEST(MapDiagram, TheLogisticDomainIsTheDiagramsOwn) {
    EXPECT_EQ(OrbitMapDomain(LogisticMap()), kOrbitDomain);
    const OrbitView ricker = OrbitMapDomain(RickerMap());
    EXPECT_NEAR(ricker.xMax, std::exp(3.0) / 4, 1e-12);
    // The whole domain is a view the map's requests take.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const OrbitView whole = ClampOrbitView({nan, 0, 0, 0}, 300, 200, ricker);
    EXPECT_EQ(whole, ricker);
}

}  // namespace
}  // namespace tarvel
