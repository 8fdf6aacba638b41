/*
 * Checks the geometry of the orbit diagram's view: a range of r across the columns and a range of
 * x down the rows. The mapping tests go from pixel to value and back over several views and sizes.
 * The clamp and zoom tests then change views and expect the result to stay inside r in [0, 5] and
 * x in [0, 1], and no narrower than the pixel count allows. Views are plain values here, each
 * operation returning a new one; only OrbitViewHistory keeps state between calls.
 */
#include "orbit_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace tarvel {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct ViewCase {
    std::string name;
    OrbitView view;
};

// Default, whole domain, a deep zoom, a view clamped to the precision limit at
// both ends of the r range, and one near r = 0 where ulps are tiny.
std::vector<ViewCase> MappingViews(int pixels) {
    return {
        {"default", kDefaultOrbitView},
        {"whole domain", {0, 5, 0, 1}},
        {"deep zoom near 3.5699", {3.5699456, 3.5699456 + 1e-9, 0.35, 0.35 + 1e-9}},
        {"precision limit near 3.83", ClampOrbitView({3.83, 3.83, 0.5, 0.5}, pixels, pixels)},
        {"precision limit at r = 5, x = 1", ClampOrbitView({5, 5, 1, 1}, pixels, pixels)},
        {"near r = 0", {0, 1e-200, 0, 1e-200}},
    };
}

// The parameter is a pixel count, taken as the width by the column test and as the height by the
// row test.
class OrbitMapping : public testing::TestWithParam<int> {};

TEST_P(OrbitMapping, ColumnsRoundTripAndIncreaseInsideTheView) {
    const int width = GetParam();
    for (const ViewCase& c : MappingViews(width)) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(IsValidOrbitView(c.view));
        // Below every r of the domain, so the first column passes the increasing check.
        double previous = -1;
        for (int column = 0; column < width; ++column) {
            // The r of a column's centre, hence strictly inside the view. The default view at 1200
            // columns has steps of 1/800, so column 0 lies at 2.500625.
            const double r = OrbitColumnR(c.view, width, column);
            ASSERT_EQ(OrbitColumnOf(c.view, width, r), column) << "column " << column;
            ASSERT_GT(r, previous) << "column " << column;
            ASSERT_GT(r, c.view.rMin);
            ASSERT_LT(r, c.view.rMax);
            previous = r;
        }
        EXPECT_EQ(OrbitColumnOf(c.view, width, c.view.rMin), 0);
        // By the formula rMax falls at column `width`, one past the end; it belongs to the last
        // column.
        EXPECT_EQ(OrbitColumnOf(c.view, width, c.view.rMax), width - 1);
    }
}

TEST_P(OrbitMapping, RowsRoundTripWithTheTopRowAtXMax) {
    const int height = GetParam();
    for (const ViewCase& c : MappingViews(height)) {
        SCOPED_TRACE(c.name);
        // Above every x, as x falls while the row number rises.
        double previous = 2;
        for (int row = 0; row < height; ++row) {
            const double x = OrbitRowX(c.view, height, row);
            ASSERT_EQ(OrbitRowOf(c.view, height, x), row) << "row " << row;
            ASSERT_LT(x, previous) << "row " << row;
            previous = x;
        }
        EXPECT_EQ(OrbitRowOf(c.view, height, c.view.xMax), 0);
        EXPECT_EQ(OrbitRowOf(c.view, height, c.view.xMin), height - 1);
    }
}

// With a single pixel both edges of the view must map to 0, which is also the last index.
INSTANTIATE_TEST_SUITE_P(Sizes, OrbitMapping, testing::Values(1, 7, 700, 1200, 10000));

TEST(OrbitMapping, OutsideTheViewOrInvalidGivesMinusOne) {
    const OrbitView view = kDefaultOrbitView;
    for (double r : {2.4999999, 4.0000001, kNaN, -std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(OrbitColumnOf(view, 1200, r), -1) << r;
    }
    // 1 - (-1e-300) rounds to 1, so the row arithmetic alone cannot tell -1e-300 from x = 0. The
    // value itself has to be compared with the edge.
    for (double x : {-1e-300, 1.0000000001, kNaN, std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(OrbitRowOf(view, 700, x), -1) << x;
    }
    EXPECT_EQ(OrbitColumnOf({3, 3, 0, 1}, 100, 3), -1);  // zero-width view
    EXPECT_EQ(OrbitRowOf({2, 3, 0.5, 0.5}, 100, 0.5), -1);
    EXPECT_EQ(OrbitColumnOf(view, 0, 3), -1);
    EXPECT_EQ(OrbitRowOf(view, -5, 0.5), -1);
}

TEST(OrbitClamp, KeepsViewsInsideTheDomain) {
    struct Case {
        std::string name;
        OrbitView wanted;
        OrbitView expected;
    };
    // A view past an edge is shifted with its span kept, as 4.5 to 5.5 becomes 4 to 5. It is cut
    // only when wider than the domain.
    const std::vector<Case> cases = {
        {"allowed view unchanged", {2.5, 4, 0, 1}, {2.5, 4, 0, 1}},
        {"reversed edges put in order", {4, 2.5, 0.75, 0.25}, {2.5, 4, 0.25, 0.75}},
        {"past r = 5 shifted back", {4.5, 5.5, 0, 1}, {4, 5, 0, 1}},
        {"below r = 0 shifted up", {-0.5, 0.5, 0, 1}, {0, 1, 0, 1}},
        {"wider than the domain cut to it", {-3, 9, -1, 2}, {0, 5, 0, 1}},
        {"x above 1 shifted down", {3, 4, 0.8, 1.3}, {3, 4, 0.5, 1}},
        {"NaN gives the default", {kNaN, 4, 0, 1}, kDefaultOrbitView},
        {"infinity gives the default",
         {2, std::numeric_limits<double>::infinity(), 0, 1},
         kDefaultOrbitView},
    };
    for (const Case& c : cases) {
        const OrbitView clamped = ClampOrbitView(c.wanted, 1200, 700);
        EXPECT_EQ(clamped, c.expected) << c.name;
        EXPECT_TRUE(IsValidOrbitView(clamped)) << c.name;
    }
    // An unusable pixel count gives the default view, even when the wanted view is fine.
    EXPECT_EQ(ClampOrbitView({3, 4, 0, 1}, 0, 700), kDefaultOrbitView);
    EXPECT_EQ(ClampOrbitView({3, 4, 0, 1}, 1200, kOrbitMaxPixels + 1), kDefaultOrbitView);
}

TEST(OrbitClamp, ZoomingInStopsAtThePrecisionLimit) {
    const int width = 1200;
    const int height = 700;
    OrbitView view = kDefaultOrbitView;
    EXPECT_FALSE(IsOrbitRAtPrecisionLimit(view, width));
    int zooms = 0;
    while (!IsOrbitRAtPrecisionLimit(view, width)) {
        // The span starts at 1.5 and needs about 40 halvings, so 100 only guards against an
        // endless loop.
        ASSERT_LT(++zooms, 100) << "the halving never reached the limit";
        view = ZoomOrbitR(view, width, height, 3.5699456718, 0.5);
    }
    // A further zoom is refused at the minimum span, and stays there.
    view = ZoomOrbitR(view, width, height, 3.5699456718, 0.5);
    // Taken after one zoom beyond the loop, so it is the settled span that the repeats must keep.
    const double minimum = view.rMax - view.rMin;
    for (int extra = 0; extra < 5; ++extra) {
        view = ZoomOrbitR(view, width, height, 3.5699456718, 0.5);
        EXPECT_TRUE(IsOrbitRAtPrecisionLimit(view, width));
        EXPECT_DOUBLE_EQ(view.rMax - view.rMin, minimum);
    }
    ASSERT_TRUE(IsValidOrbitView(view));
    // Even at the smallest span, neighbouring columns must have different r.
    for (int column = 1; column < width; ++column) {
        ASSERT_LT(OrbitColumnR(view, width, column - 1), OrbitColumnR(view, width, column));
    }
    // About 2^-52 relative at r = 3.57 is 1e-15 per ulp; the limit keeps a few
    // ulps per column.
    EXPECT_GT(view.rMax - view.rMin, width * 4 * 4.4e-16);
    // For 1200 columns the two bounds hold the span between about 2.1e-12 and 8.4e-12.
    EXPECT_LT(view.rMax - view.rMin, width * 16 * 4.4e-16);
}

TEST(OrbitClamp, XPrecisionLimitFromAZeroHeightView) {
    // Only x has no extent, so only x is widened, to both sides of 0.25; the limits of the two
    // axes are independent.
    const OrbitView view = ClampOrbitView({3, 4, 0.25, 0.25}, 100, 700);
    EXPECT_TRUE(IsOrbitXAtPrecisionLimit(view, 700));
    EXPECT_FALSE(IsOrbitRAtPrecisionLimit(view, 100));
    EXPECT_LT(view.xMin, 0.25);
    EXPECT_GT(view.xMax, 0.25);
}

TEST(OrbitZoom, RectangleOfPixelsBecomesItsRAndXRange) {
    // Default view on 1200 x 700: 1/800 of r and 1/700 of x per pixel.
    const auto zoomed = ZoomOrbitToPixels(kDefaultOrbitView, 1200, 700, 400, 70, 800, 350);
    ASSERT_TRUE(zoomed.has_value());
    // Columns 400 and 800 give 2.5 + 400 / 800 = 3 and 2.5 + 800 / 800 = 3.5. Rows count down from
    // x = 1, so row 70 gives 0.9 and row 350 gives 0.5.
    EXPECT_DOUBLE_EQ(zoomed->rMin, 3.0);
    EXPECT_DOUBLE_EQ(zoomed->rMax, 3.5);
    EXPECT_DOUBLE_EQ(zoomed->xMax, 0.9);
    EXPECT_DOUBLE_EQ(zoomed->xMin, 0.5);
    // Dragged the other way, the same rectangle.
    EXPECT_EQ(ZoomOrbitToPixels(kDefaultOrbitView, 1200, 700, 800, 350, 400, 70), zoomed);
}

TEST(OrbitZoom, DegenerateOrOutsideRectangles) {
    const OrbitView view = kDefaultOrbitView;
    EXPECT_FALSE(ZoomOrbitToPixels(view, 1200, 700, 10, 10, 10, 300).has_value());
    EXPECT_FALSE(ZoomOrbitToPixels(view, 1200, 700, 10, 300, 500, 300).has_value());
    // Wholly left of the view, so nothing remains once it is cut to the edges.
    EXPECT_FALSE(ZoomOrbitToPixels(view, 1200, 700, -50, 10, -1, 300).has_value());
    EXPECT_FALSE(ZoomOrbitToPixels(view, 0, 700, 0, 0, 10, 10).has_value());
    EXPECT_FALSE(ZoomOrbitToPixels({3, 3, 0, 1}, 1200, 700, 0, 0, 10, 10).has_value());
    // A drag past the edges stops at them.
    EXPECT_EQ(ZoomOrbitToPixels(view, 1200, 700, -100, -100, 5000, 5000), view);
    // A one-pixel rectangle at the precision limit stays valid.
    const OrbitView limit = ClampOrbitView({3.7, 3.7, 0.5, 0.5}, 1200, 700);
    // One pixel of a view already at the limit would be too narrow, so the result is widened to
    // the limit again.
    const auto tiny = ZoomOrbitToPixels(limit, 1200, 700, 600, 350, 601, 351);
    ASSERT_TRUE(tiny.has_value());
    EXPECT_TRUE(IsValidOrbitView(*tiny));
    EXPECT_TRUE(IsOrbitRAtPrecisionLimit(*tiny, 1200));
}

TEST(OrbitZoom, WheelZoomKeepsTheAnchorAndPanKeepsTheSpan) {
    const OrbitView in = ZoomOrbitR(kDefaultOrbitView, 1200, 700, 3.0, 0.5);
    // Distances from the anchor are halved: 0.5 below 3 becomes 0.25, and 1 above becomes 0.5.
    EXPECT_DOUBLE_EQ(in.rMin, 2.75);
    EXPECT_DOUBLE_EQ(in.rMax, 3.5);
    EXPECT_EQ(ZoomOrbitR(in, 1200, 700, 3.0, 1e9), (OrbitView{0, 5, 0, 1}));
    // A NaN or negative factor leaves the view as it was.
    EXPECT_EQ(ZoomOrbitR(in, 1200, 700, 3.0, kNaN), in);
    EXPECT_EQ(ZoomOrbitR(in, 1200, 700, 3.0, -2), in);
    // The centre of 2.75 to 3.5 is 3.125, and half the span of 0.75 reaches 0.1875 to each side.
    EXPECT_EQ(ZoomOrbitR(in, 1200, 700, kNaN, 0.5).rMin, 2.9375);  // about the centre

    // Shifts are fractions of the span: 0.5 of an x span of 0.5 moves x by 0.25.
    const OrbitView right = PanOrbitView({3, 4, 0, 0.5}, 1200, 700, 0.25, 0.5);
    EXPECT_EQ(right, (OrbitView{3.25, 4.25, 0.25, 0.75}));
    // A pan too far stops at the domain's edge with the span unchanged.
    const OrbitView pastEdge = PanOrbitView({3, 4, 0, 0.5}, 1200, 700, 10, -3);
    EXPECT_EQ(pastEdge, (OrbitView{4, 5, 0, 0.5}));
    EXPECT_EQ(PanOrbitView(right, 1200, 700, kNaN, kNaN), right);
}

TEST(OrbitViewHistory, BackReturnsTheViewsNewestFirst) {
    OrbitViewHistory history;
    EXPECT_FALSE(history.Back().has_value());
    history.Push({2.5, 4, 0, 1});
    history.Push({3, 3.5, 0.2, 0.9});
    // Back removes the view it returns, so the next call gives the one before it and two calls
    // empty the history.
    EXPECT_EQ(history.Back(), (OrbitView{3, 3.5, 0.2, 0.9}));
    EXPECT_EQ(history.Back(), (OrbitView{2.5, 4, 0, 1}));
    EXPECT_TRUE(history.Empty());
    history.Push({3, 3.5, 0.2, 0.9});
    history.Clear();
    EXPECT_FALSE(history.Back().has_value());
}

}  // namespace
}  // namespace tarvel
