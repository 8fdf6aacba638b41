// The explorer's frame for a map other than the logistic map: the series is
// the scalar map's own orbit, the cobweb's fixed points are cycles of the
// map with the stability the orbit shows, an orbit that meets NaN escapes,
// and the density's closed forms exist where they should.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "explorer_model.h"
#include "map_parser.h"
#include "row_name.h"

namespace tarvel {
namespace {

ExplorerRequest RequestFor(const UnimodalMap& map, double r, double x0, int k) {
    ExplorerRequest request;
    request.map = map;
    request.state.r = r;
    request.state.x0 = x0;
    request.state.k = k;
    request.state.n = 200;
    request.curveSamples = 1025;  // x = 1/2 is a sample
    return request;
}

TEST(ExplorerMapModel, TheSineMapsSeriesAndTwoCycle) {
    // r = 0.8: past the sine map's first doubling (0.7200), before its second.
    const UnimodalMap sine = SineMap();
    const auto frame = ComputeExplorerFrame(RequestFor(sine, 0.8, 0.3, 2));
    ASSERT_TRUE(frame.has_value());
    ASSERT_EQ(frame->series.size(), 201u);
    double x = 0.3;
    for (const double value : frame->series) {
        ASSERT_EQ(value, x) << "the scalar map's values, bit for bit";
        x = sine.Value(x, 0.8);
    }
    EXPECT_FALSE(frame->escapeStep.has_value());
    EXPECT_EQ(frame->period, 2);
    EXPECT_LT(frame->lyapunov, 0);
    // f^2's fixed points: 0 and f's own (unstable), and the 2-cycle (stable),
    // whose two points f swaps.
    ASSERT_EQ(frame->fixedPoints.size(), 4u);
    int stable = 0;
    for (const ExplorerFixedPoint& point : frame->fixedPoints) {
        EXPECT_NEAR(sine.Value(sine.Value(point.x, 0.8), 0.8), point.x, 1e-12);
        if (point.Stable()) {
            ++stable;
            const double image = sine.Value(point.x, 0.8);
            EXPECT_GT(std::abs(image - point.x), 0.1) << "a cycle point, not a fixed point";
            // The orbit has settled on it: its last value is one of the two.
            EXPECT_LT(std::min(std::abs(frame->series.back() - point.x),
                               std::abs(frame->series.back() - image)),
                      1e-9);
        }
    }
    EXPECT_EQ(stable, 2);
    // The curve is f^2 over [0, 1].
    const auto samples = frame->curve.size();
    EXPECT_NEAR(frame->curve[samples / 2], sine.Value(sine.Value(0.5, 0.8), 0.8), 1e-15);
}

TEST(ExplorerMapModel, AnOrbitMeetingNaNEscapesAndHasNoDensity) {
    // The root of a negative number: NaN for x above 0.5, so at step 1.
    const ParsedMap parsed = ParseMap("r*sqrt(0.5-x)");
    ASSERT_TRUE(parsed.map.has_value()) << parsed.error;
    const auto frame = ComputeExplorerFrame(RequestFor(*parsed.map, 1, 0.9, 1));
    ASSERT_TRUE(frame.has_value());
    ASSERT_TRUE(frame->escapeStep.has_value());
    EXPECT_EQ(*frame->escapeStep, 1);
    EXPECT_TRUE(std::isnan(frame->series.back()));
    EXPECT_EQ(frame->series.size(), static_cast<std::size_t>(*frame->escapeStep + 1));
    EXPECT_TRUE(frame->density.empty());
}

struct ClosedFormRow {
    const char* name;
    UnimodalMap map;
    double r;
    bool closed;
};

class ExplorerClosedDensityTest : public testing::TestWithParam<ClosedFormRow> {};

TEST_P(ExplorerClosedDensityTest, OnlyWhereTheDensityIsKnown) {
    const ClosedFormRow& row = GetParam();
    const ExplorerRequest request = RequestFor(row.map, row.r, 0.3, 1);
    EXPECT_EQ(HasClosedDensity(request), row.closed);
}

INSTANTIATE_TEST_SUITE_P(
    Maps, ExplorerClosedDensityTest,
    testing::Values(ClosedFormRow{"logistic at 4", LogisticMap(), 4, true},
                    ClosedFormRow{"logistic below 4", LogisticMap(), 3.99, false},
                    ClosedFormRow{"tent at 2: uniform", TentMap(), 2, true},
                    ClosedFormRow{"tent below 2", TentMap(), 1.9, false},
                    ClosedFormRow{"sine at its top", SineMap(), 1, false},
                    ClosedFormRow{"power z=2 at its top", PowerMap(2), 1, false}));

TEST(ExplorerMapModel, TheClosedFormsValues) {
    const ExplorerRequest tent = RequestFor(TentMap(), 2, 0.3, 1);
    EXPECT_EQ(ClosedDensity(tent, 0.01), 1);
    EXPECT_EQ(ClosedDensity(tent, 0.99), 1);
    EXPECT_EQ(ClosedDensity(tent, 1.5), 0);
    const ExplorerRequest logistic = RequestFor(LogisticMap(), 4, 0.3, 1);
    EXPECT_NEAR(ClosedDensity(logistic, 0.5), 2 / 3.14159265358979, 1e-12);
}

}  // namespace
}  // namespace tarvel
