// The orbit diagram's navigation without a window: zoom to a dragged
// rectangle, the wheel, panning, the history of steps (a run of wheel notches
// or arrow presses is one), Home, the precision limit and its message.
#include "orbit_navigator.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "row_name.h"

namespace tarvel {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

void ExpectView(const OrbitView& view, double rMin, double rMax, double xMin, double xMax) {
    EXPECT_DOUBLE_EQ(view.rMin, rMin);
    EXPECT_DOUBLE_EQ(view.rMax, rMax);
    EXPECT_DOUBLE_EQ(view.xMin, xMin);
    EXPECT_DOUBLE_EQ(view.xMax, xMax);
}

// The default view on 600 x 300 pixels: 1/400 of r and 1/300 of x per pixel.
class Navigator : public testing::Test {
  protected:
    void SetUp() override { nav.Resize(600, 300); }
    OrbitNavigator nav;
};

struct RectangleRow {
    const char* name;
    int fromColumn, fromRow, toColumn, toRow;
    bool changes;
    OrbitView view;
};

class ZoomToRectangle : public Navigator, public testing::WithParamInterface<RectangleRow> {};

TEST_P(ZoomToRectangle, TakesTheDraggedRangesAsOneStep) {
    const RectangleRow& row = GetParam();
    EXPECT_EQ(nav.ZoomToRectangle(row.fromColumn, row.fromRow, row.toColumn, row.toRow),
              row.changes);
    ExpectView(nav.View(), row.view.rMin, row.view.rMax, row.view.xMin, row.view.xMax);
    EXPECT_EQ(nav.CanGoBack(), row.changes);
    EXPECT_EQ(nav.ZoomLimit(), OrbitZoomLimit::None);
    if (row.changes) {
        EXPECT_TRUE(nav.Back());
        EXPECT_EQ(nav.View(), kDefaultOrbitView);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ZoomToRectangle,
    testing::Values(
        RectangleRow{"downRight: r 2.75 to 3.25, x 1/6 to 5/6",
                     100,
                     50,
                     300,
                     250,
                     true,
                     {2.75, 3.25, 1.0 / 6, 5.0 / 6}},
        RectangleRow{
            "upLeft: the same rectangle", 300, 250, 100, 50, true, {2.75, 3.25, 1.0 / 6, 5.0 / 6}},
        RectangleRow{"flat: r alone", 150, 100, 450, 103, true, {2.875, 3.625, 0, 1}},
        RectangleRow{"narrow: x alone", 300, 0, 303, 150, true, {2.5, 4, 0.5, 1}},
        RectangleRow{"pastTheEdges: cut to them", 300, 150, 5000, -5000, true, {3.25, 4, 0.5, 1}},
        RectangleRow{"shortBothWays: no zoom", 100, 100, 103, 97, false, kDefaultOrbitView},
        RectangleRow{"theWholeDiagram: no step", -10, -10, 700, 400, false, kDefaultOrbitView},
        RectangleRow{"leftOfTheDiagram: no zoom", -50, 10, -10, 200, false, kDefaultOrbitView},
        RectangleRow{"extremeInts", INT_MIN, INT_MIN, INT_MAX, INT_MAX, false, kDefaultOrbitView}),
    [](const auto& row) {
        std::string name = row.param.name;
        return name.substr(0, name.find(':'));
    });

TEST_F(Navigator, BackRetracesTheZoomsAndHomeForgetsThem) {
    ASSERT_TRUE(nav.ZoomToRectangle(100, 50, 300, 250));
    ASSERT_TRUE(nav.ZoomToRectangle(500, 200, 400, 100));
    // 1/1200 of r and 1/450 of x per pixel now.
    ExpectView(nav.View(), 3.25 - 1.0 / 6, 3.25 - 1.0 / 12, 7.0 / 18, 11.0 / 18);
    EXPECT_TRUE(nav.Back());
    ExpectView(nav.View(), 2.75, 3.25, 1.0 / 6, 5.0 / 6);
    EXPECT_TRUE(nav.Back());
    EXPECT_EQ(nav.View(), kDefaultOrbitView);
    EXPECT_FALSE(nav.Back());
    EXPECT_EQ(nav.View(), kDefaultOrbitView);

    ASSERT_TRUE(nav.ZoomToRectangle(100, 50, 300, 250));
    ASSERT_TRUE(nav.ZoomToRectangle(100, 50, 300, 250));
    EXPECT_TRUE(nav.Home());
    EXPECT_EQ(nav.View(), kDefaultOrbitView);
    EXPECT_FALSE(nav.CanGoBack());
    EXPECT_FALSE(nav.Back());
    EXPECT_FALSE(nav.Home());
}

TEST(NavigatorWheel, ScalesRAboutTheColumnsCentreAndLeavesX) {
    OrbitNavigator nav;
    nav.Resize(601, 300);  // column 300's centre is the middle: r = 3.25
    EXPECT_TRUE(nav.WheelZoom(300, 1));
    ExpectView(nav.View(), 2.65, 3.85, 0, 1);
    EXPECT_TRUE(nav.WheelZoom(300, 1));
    ExpectView(nav.View(), 2.77, 3.73, 0, 1);
    // Left of the diagram counts as its left edge, which stays put.
    nav.Home();
    EXPECT_TRUE(nav.WheelZoom(-40, 2));
    ExpectView(nav.View(), 2.5, 3.46, 0, 1);
    // Far out, the whole domain; no further.
    EXPECT_TRUE(nav.WheelZoom(300, -50));
    ExpectView(nav.View(), 0, 5, 0, 1);
    EXPECT_FALSE(nav.WheelZoom(300, -1));
    for (const double notches : {0.0, kNaN, kInf, -kInf}) {
        EXPECT_FALSE(nav.WheelZoom(300, notches)) << notches;
    }
    ExpectView(nav.View(), 0, 5, 0, 1);
}

TEST_F(Navigator, ArrowsPanByATenthAndStopAtTheDomain) {
    EXPECT_TRUE(nav.Pan(1, 0));
    ExpectView(nav.View(), 2.65, 4.15, 0, 1);
    // x spans the whole domain: up and down move nothing.
    EXPECT_FALSE(nav.Pan(0, 1));
    EXPECT_FALSE(nav.Pan(0, -1));
    ExpectView(nav.View(), 2.65, 4.15, 0, 1);
    nav.Home();
    ASSERT_TRUE(nav.ZoomToRectangle(100, 50, 300, 250));
    EXPECT_TRUE(nav.Pan(-2, 1));
    ExpectView(nav.View(), 2.65, 3.15, 7.0 / 30, 0.9);
    EXPECT_TRUE(nav.Pan(-100, 0));
    ExpectView(nav.View(), 0, 0.5, 7.0 / 30, 0.9);
}

// Each row is a sequence of actions and how many Backspaces lead back to the
// start: a run of wheel notches or of arrow presses is one step, anything
// else between them ends the run.
struct HistoryRow {
    const char* name;
    const char* actions;  // w: wheel notch in, o: wheel out, > ^: arrows, z: drag, c: click
    int steps;
};

class HistorySteps : public Navigator, public testing::WithParamInterface<HistoryRow> {};

TEST_P(HistorySteps, CountRunsAsOne) {
    for (const char action : std::string(GetParam().actions)) {
        switch (action) {
            case 'w':
                nav.WheelZoom(200, 1);
                break;
            case 'o':
                nav.WheelZoom(450, -1);
                break;
            case '>':
                nav.Pan(1, 0);
                break;
            case '^':
                nav.Pan(0, 1);
                break;
            case 'v':
                nav.Pan(0, -1);
                break;
            case 'z':
                nav.ZoomToRectangle(100, 100, 200, 200);
                break;
            case 'c':
                nav.EndRun();
                break;
        }
    }
    int steps = 0;
    while (nav.Back()) {
        ++steps;
    }
    EXPECT_EQ(steps, GetParam().steps);
    EXPECT_EQ(nav.View(), kDefaultOrbitView);
}

INSTANTIATE_TEST_SUITE_P(Table, HistorySteps,
                         testing::Values(HistoryRow{"wheelRun", "wwwwo", 1},
                                         HistoryRow{"arrowRun", ">>>v>", 1},
                                         HistoryRow{"wheelThenArrows", "ww>>", 2},
                                         HistoryRow{"arrowsThenWheel", ">>ww", 2},
                                         HistoryRow{"clickBetweenNotches", "wwcww", 2},
                                         HistoryRow{"dragBetweenNotches", "wzw", 3},
                                         HistoryRow{"drags", "zz", 2},
                                         // The press that changes nothing still ends the run.
                                         HistoryRow{"blockedArrowBetweenNotches", "w^w", 2}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(Navigator, BackReturnsToWhereTheRunStarted) {
    ASSERT_TRUE(nav.ZoomToRectangle(100, 50, 300, 250));
    const OrbitView start = nav.View();
    nav.WheelZoom(100, 1);
    nav.WheelZoom(500, 1);
    nav.WheelZoom(300, -3);
    EXPECT_TRUE(nav.Back());
    EXPECT_EQ(nav.View(), start);
    // After Back, a new run is a new step.
    nav.Pan(1, 0);
    nav.Pan(1, 0);
    EXPECT_TRUE(nav.Back());
    EXPECT_EQ(nav.View(), start);
}

TEST_F(Navigator, ARunBackWhereItStartedLeavesNoStep) {
    nav.Pan(0, -1);  // x at its bottom: the press moves nothing
    EXPECT_FALSE(nav.CanGoBack());
    ASSERT_TRUE(nav.ZoomToRectangle(300, 0, 303, 150));  // x from 0.5 to 1
    nav.Pan(0, -1);
    nav.Pan(0, 1);
    ExpectView(nav.View(), 2.5, 4, 0.5, 1);
    // The step the run left is the view itself: Back passes over it.
    EXPECT_TRUE(nav.Back());
    EXPECT_EQ(nav.View(), kDefaultOrbitView);
    EXPECT_FALSE(nav.CanGoBack());
}

struct LimitRow {
    const char* name;
    int fromColumn, fromRow, toColumn, toRow;
    OrbitZoomLimit limit;
    const char* message;
};

class PrecisionLimit : public Navigator, public testing::WithParamInterface<LimitRow> {};

TEST_P(PrecisionLimit, StopsTheZoomAndSaysWhyUntilTheViewMovesOn) {
    const LimitRow& row = GetParam();
    int zooms = 0;
    while (nav.ZoomToRectangle(row.fromColumn, row.fromRow, row.toColumn, row.toRow)) {
        ASSERT_LT(++zooms, 40);
    }
    EXPECT_GT(zooms, 5);
    EXPECT_EQ(nav.ZoomLimit(), row.limit);
    EXPECT_EQ(OrbitZoomLimitText(nav.ZoomLimit()), row.message);
    EXPECT_TRUE(IsValidOrbitView(nav.View()));
    // The zoom that stopped was no step: Back leaves the limit.
    const OrbitView limited = nav.View();
    EXPECT_TRUE(nav.Back());
    EXPECT_NE(nav.View(), limited);
    EXPECT_EQ(nav.ZoomLimit(), OrbitZoomLimit::None);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PrecisionLimit,
    testing::Values(LimitRow{"columns", 298, 0, 302, 1, OrbitZoomLimit::Columns,
                             "Zoom limit: double precision cannot tell neighbouring columns apart"},
                    LimitRow{"rows", 10, 148, 11, 152, OrbitZoomLimit::Rows,
                             "Zoom limit: double precision cannot tell neighbouring rows apart"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(Navigator, TheWheelAtTheLimitSaysSoAndAPanOrHomeClearsIt) {
    while (nav.ZoomToRectangle(298, 0, 302, 1)) {
    }
    nav.EndRun();
    EXPECT_FALSE(nav.WheelZoom(300, 1));
    EXPECT_EQ(nav.ZoomLimit(), OrbitZoomLimit::Columns);
    EXPECT_TRUE(nav.Pan(1, 0));
    EXPECT_EQ(nav.ZoomLimit(), OrbitZoomLimit::None);
    EXPECT_FALSE(nav.WheelZoom(300, 1));
    EXPECT_EQ(nav.ZoomLimit(), OrbitZoomLimit::Columns);
    EXPECT_TRUE(nav.Home());
    EXPECT_EQ(nav.ZoomLimit(), OrbitZoomLimit::None);
    EXPECT_EQ(OrbitZoomLimitText(OrbitZoomLimit::None), "");
}

TEST_F(Navigator, AWiderDiagramWidensAViewAtTheLimitWithoutAStep) {
    while (nav.ZoomToRectangle(298, 0, 302, 1)) {
    }
    const OrbitView limited = nav.View();
    nav.Resize(1200, 300);
    EXPECT_EQ(nav.Width(), 1200);
    EXPECT_TRUE(IsOrbitRAtPrecisionLimit(nav.View(), 1200));
    EXPECT_LT(nav.View().rMin, limited.rMin);
    EXPECT_GT(nav.View().rMax, limited.rMax);
    EXPECT_TRUE(nav.Back());  // to the last zoom before the limit, not to `limited`
    EXPECT_NE(nav.View(), limited);
}

TEST(NavigatorSize, IsCutToWhatTheEngineTakes) {
    OrbitNavigator nav;
    EXPECT_EQ(nav.Width(), 1);
    EXPECT_EQ(nav.Height(), 1);
    EXPECT_EQ(nav.View(), kDefaultOrbitView);
    nav.Resize(0, -5);
    EXPECT_EQ(nav.Width(), 1);
    EXPECT_EQ(nav.Height(), 1);
    nav.Resize(INT_MAX, 20000);
    EXPECT_EQ(nav.Width(), 16384);
    EXPECT_EQ(nav.Height(), 16384);
    EXPECT_EQ(nav.View(), kDefaultOrbitView);
    // A one-pixel diagram zooms by the wheel and pans, and stays valid.
    nav.Resize(1, 1);
    EXPECT_FALSE(nav.ZoomToRectangle(0, 0, 0, 0));
    EXPECT_TRUE(nav.WheelZoom(INT_MIN, 1));
    EXPECT_TRUE(nav.Pan(INT_MAX, INT_MIN));
    EXPECT_TRUE(IsValidOrbitView(nav.View()));
}

}  // namespace
}  // namespace tarvel
