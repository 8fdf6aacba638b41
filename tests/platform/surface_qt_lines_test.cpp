// The QImage surface's 1-pixel lines and how lines clip.
#include "surface_qt.h"

#include <gtest/gtest.h>

#include <QImage>
#include <array>
#include <climits>
#include <cstdlib>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "row_name.h"
#include "surface_qt_support.h"

namespace tarvel {

namespace {

using namespace surface_test;

// ---- 1-pixel lines -------------------------------------------------------

struct LineCase {
    const char* name;
    Pixel from;
    Pixel to;
    // A set, so the order of the pixels in the table has no effect; the rows list them from start
    // to end for the reader.
    PixelSet pixels;
};

class OnePixelLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(OnePixelLine, DrawsExactlyTheseBlackPixels) {
    const auto& c = GetParam();
    QImage image = Canvas(24, 24);
    QImageSurface dc(image);
    dc.MoveTo(c.from.first, c.from.second);
    dc.LineTo(c.to.first, c.to.second);
    // This finds the pixels that left the background, whatever their colour, so the loop after it
    // checks separately that they are black, the colour of the default pen.
    EXPECT_EQ(PixelsNot(image, kBackground), c.pixels);
    for (const Pixel& p : c.pixels) {
        EXPECT_EQ(image.pixel(p.first, p.second), kBlack);
    }
}

// An exact half goes to the smaller coordinate in both directions. From (10,10) to (14,12) the
// ideal row at x = 11 is 10.5 and at x = 13 it is 11.5, giving rows 10 and 11; the line back from
// (14,12) gives the same two. Other values round to the nearest: from (0,3) to (5,0) the ideal
// rows are 2.4, 1.8, 1.2 and 0.6, drawn as 2, 2, 1 and 1.
INSTANTIATE_TEST_SUITE_P(
    Directions, OnePixelLine,
    ::testing::Values(
        LineCase{"right: end pixel excluded", {2, 5}, {6, 5}, {{2, 5}, {3, 5}, {4, 5}, {5, 5}}},
        LineCase{"left: end pixel excluded", {6, 5}, {2, 5}, {{6, 5}, {5, 5}, {4, 5}, {3, 5}}},
        LineCase{"down", {5, 2}, {5, 5}, {{5, 2}, {5, 3}, {5, 4}}},
        LineCase{"up", {5, 5}, {5, 2}, {{5, 5}, {5, 4}, {5, 3}}},
        LineCase{"diagonal down-right", {1, 1}, {4, 4}, {{1, 1}, {2, 2}, {3, 3}}},
        LineCase{"diagonal down-left", {4, 1}, {1, 4}, {{4, 1}, {3, 2}, {2, 3}}},
        LineCase{"diagonal up-left", {4, 4}, {1, 1}, {{4, 4}, {3, 3}, {2, 2}}},
        LineCase{"shallow down-right, halves go to the smaller row",
                 {10, 10},
                 {14, 12},
                 {{10, 10}, {11, 10}, {12, 11}, {13, 11}}},
        LineCase{"shallow up-left, halves go to the smaller row",
                 {14, 12},
                 {10, 10},
                 {{14, 12}, {13, 11}, {12, 11}, {11, 10}}},
        LineCase{"steep down-right, halves go to the smaller column",
                 {10, 10},
                 {12, 14},
                 {{10, 10}, {10, 11}, {11, 12}, {11, 13}}},
        LineCase{"steep up-left, halves go to the smaller column",
                 {12, 14},
                 {10, 10},
                 {{12, 14}, {11, 13}, {11, 12}, {10, 11}}},
        LineCase{"shallow, thirds round to nearest", {0, 0}, {3, 1}, {{0, 0}, {1, 0}, {2, 1}}},
        LineCase{"shallow up-right", {0, 3}, {5, 0}, {{0, 3}, {1, 2}, {2, 2}, {3, 1}, {4, 1}}},
        LineCase{"steep up-right", {3, 5}, {4, 0}, {{3, 5}, {3, 4}, {3, 3}, {4, 2}, {4, 1}}},
        LineCase{"steep down-left", {4, 0}, {3, 5}, {{4, 0}, {4, 1}, {4, 2}, {3, 3}, {3, 4}}},
        LineCase{"zero length draws nothing", {7, 7}, {7, 7}, {}}));

// Lines from a centre to every point of two rings: all eight octants, steep,
// shallow and diagonal, with and without exact halves.
std::vector<Pixel> RingEnds() {
    std::vector<Pixel> ends;
    // Radius 4 supplies the exact halves: an end 4 across and 2 down passes half a pixel at its
    // first step. The odd radii cannot produce one. The largest radius keeps the ends within
    // 5..19, inside DrawLine's 24-pixel canvas, so no pixel is lost to clipping.
    for (int radius : {3, 4, 7}) {
        for (int d = -radius; d <= radius; ++d) {
            // The four pushes walk the top, bottom, left and right sides of a square around
            // (12,12). Its corners come up twice, which merely repeats a check: radius 3 gives 28
            // entries for 24 different points.
            ends.push_back({12 + d, 12 - radius});
            ends.push_back({12 + d, 12 + radius});
            ends.push_back({12 - radius, 12 + d});
            ends.push_back({12 + radius, 12 + d});
        }
    }
    return ends;
}

TEST(OnePixelLineInEveryOctant, OnePixelPerMajorStepStartIncludedEndExcluded) {
    const Pixel centre{12, 12};
    for (const Pixel& end : RingEnds()) {
        SCOPED_TRACE("to (" + std::to_string(end.first) + "," + std::to_string(end.second) + ")");
        const PixelSet pixels = DrawLine(centre, end);
        const int dx = end.first - centre.first;
        const int dy = end.second - centre.second;
        // The longer axis sets the count: an end 4 across and 2 down must give 4 pixels, the start
        // among them and the end not.
        EXPECT_EQ(static_cast<int>(pixels.size()), std::max(std::abs(dx), std::abs(dy)));
        EXPECT_TRUE(pixels.count(centre));
        EXPECT_FALSE(pixels.count(end));
        // Every pixel lies within half a pixel of the ideal line across its major axis.
        for (const Pixel& p : pixels) {
            // The fraction of the way is measured on the longer axis, which is at least 3 here, so
            // the divisor is not zero. On that axis the ideal point then matches the pixel, and
            // the check bears on the other axis, where a distance of exactly 0.5 is a permitted
            // tie.
            const double along = std::abs(dx) >= std::abs(dy)
                                     ? static_cast<double>(p.first - centre.first) / dx
                                     : static_cast<double>(p.second - centre.second) / dy;
            const double idealX = centre.first + along * dx;
            const double idealY = centre.second + along * dy;
            EXPECT_LE(std::abs(p.first - idealX), 0.5);
            EXPECT_LE(std::abs(p.second - idealY), 0.5);
        }
    }
}

TEST(OnePixelLineInEveryOctant, ReversedLineCoversTheSamePixelsButItsEnds) {
    const Pixel centre{12, 12};
    for (const Pixel& end : RingEnds()) {
        SCOPED_TRACE("to (" + std::to_string(end.first) + "," + std::to_string(end.second) + ")");
        PixelSet forward = DrawLine(centre, end);
        PixelSet backward = DrawLine(end, centre);
        // Both lines leave out their own end, so the missing point is added to each before
        // comparing. What remains would differ if ties depended on direction: between (12,12) and
        // (16,14) both ways must take (13,12), (14,13) and (15,13).
        forward.insert(end);
        backward.insert(centre);
        EXPECT_EQ(forward, backward);
    }
}

TEST(OnePixelLine, PolylineContinuesFromTheLastEndAndMoveToDrawsNothing) {
    QImage image = Canvas(10, 10);
    QImageSurface dc(image);
    dc.MoveTo(1, 1);
    EXPECT_TRUE(PixelsNot(image, kBackground).empty());
    dc.LineTo(4, 1);
    // The corner (4,1) was left out as the end of the first line and is set as the start of this
    // one; (4,4) stays unset because no line follows.
    dc.LineTo(4, 4);
    EXPECT_EQ(PixelsNot(image, kBackground),
              (PixelSet{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 2}, {4, 3}}));
}

TEST(OnePixelLine, PenColourIsAColorRef) {
    QImage image = Canvas(10, 10);
    QImageSurface dc(image);
    // A COLORREF keeps red in its low byte and blue in its third, while QRgb has them the other
    // way round. 0x00B400 is green 180 in both, so the red and blue entries are the ones that
    // would reveal a swap.
    const std::pair<ColorRef, QRgb> colours[] = {{0x0000FF, qRgb(255, 0, 0)},
                                                 {0x00B400, qRgb(0, 180, 0)},
                                                 {0xFF0000, qRgb(0, 0, 255)},
                                                 {0x000080, qRgb(128, 0, 0)}};
    int row = 0;
    for (const auto& [colorRef, rgb] : colours) {
        dc.SelectObject(Pen{PenStyle::Solid, 1, colorRef});
        dc.MoveTo(0, row);
        dc.LineTo(2, row);
        EXPECT_EQ(image.pixel(0, row), rgb) << "COLORREF " << colorRef;
        ++row;
    }
    // The stock pen must replace the dark red pen left selected by the loop's last entry.
    dc.SelectStockObject(StockObject::BlackPen);
    dc.MoveTo(0, row);
    dc.LineTo(2, row);
    EXPECT_EQ(image.pixel(0, row), kBlack);
}

// ---- clipping and huge coordinates --------------------------------------

struct ClipCase {
    const char* name;
    Pixel from;
    Pixel to;
};

class ClippedLine : public ::testing::TestWithParam<ClipCase> {};

// The same line drawn on a large image, shifted into it, must show the same
// pixels in the part the small image sees: clipping moves no pixel.
TEST_P(ClippedLine, ShowsWhatTheUnclippedLineDrawsThere) {
    const auto& c = GetParam();
    // The coordinates of the cases run from -1000 to 1001, so the shifted ones fall within 0..2001
    // and the 2020-pixel image holds the whole line unclipped. A case reaching further needs a
    // larger shift and image.
    constexpr int kShift = 1000;
    QImage small = Canvas(20, 20);
    QImageSurface smallDc(small);
    smallDc.MoveTo(c.from.first, c.from.second);
    smallDc.LineTo(c.to.first, c.to.second);

    QImage large = Canvas(2020, 2020);
    QImageSurface largeDc(large);
    largeDc.MoveTo(c.from.first + kShift, c.from.second + kShift);
    largeDc.LineTo(c.to.first + kShift, c.to.second + kShift);

    EXPECT_EQ(small, large.copy(kShift, kShift, 20, 20));
    // Two blank images would be equal as well, so the line must be seen to cross the small one.
    EXPECT_FALSE(PixelsNot(small, kBackground).empty());
}

// The last case has slope 1/2 and starts far outside: at x = 2 its ideal row is -500 + 1001/2 =
// 0.5, a tie. Clipping that began again from a rounded entry point could settle such ties
// differently from the full line.
INSTANTIATE_TEST_SUITE_P(
    Lines, ClippedLine,
    ::testing::Values(ClipCase{"shallow through the image, rightward", {-1000, 3}, {1000, 17}},
                      ClipCase{"shallow through the image, leftward", {1000, 17}, {-1000, 3}},
                      ClipCase{"steep through the image, downward", {4, -997}, {15, 1001}},
                      ClipCase{"steep through the image, upward", {15, 1001}, {4, -997}},
                      ClipCase{"starts inside, leaves to the right", {5, 5}, {999, 12}},
                      ClipCase{"comes in from the top-left", {-500, -490}, {10, 9}},
                      ClipCase{"exact halves far outside", {-999, -500}, {1001, 500}}));

TEST(HugeCoordinates, LinesClipWithoutWalkingOrOverflowing) {
    QImage image = Canvas(20, 20);
    QImageSurface dc(image);
    // The span from INT_MIN to INT_MAX is 4294967295, too large for a 32-bit int, so the
    // differences need wider arithmetic; stepping through it pixel by pixel would take over four
    // billion steps.
    dc.MoveTo(INT_MIN, INT_MIN);
    dc.LineTo(INT_MAX, INT_MAX);  // slope exactly 1: the image's diagonal
    PixelSet diagonal;
    for (int i = 0; i < 20; ++i) {
        diagonal.insert({i, i});
    }
    EXPECT_EQ(PixelsNot(image, kBackground), diagonal);

    image.fill(kBackground);
    dc.MoveTo(-kHuge, 5);
    dc.LineTo(kHuge, 5);
    dc.MoveTo(7, INT_MAX);
    dc.LineTo(7, INT_MIN);
    // Row 5 and column 7 have 20 pixels each and share (7,5), hence 20 + 19.
    EXPECT_EQ(PixelsNot(image, kBackground).size(), 20u + 19u);

    image.fill(kBackground);
    dc.SelectObject(Pen{PenStyle::Solid, 2, 0});
    dc.MoveTo(INT_MAX, INT_MIN);
    dc.LineTo(INT_MIN, INT_MAX);  // x + y = -1: its 2-pixel band grazes (0, 0) alone
    EXPECT_EQ(PixelsNot(image, kBackground), (PixelSet{{0, 0}}));
    image.fill(kBackground);
    dc.SelectObject(Pen{PenStyle::Dot, 1, 0});
    dc.MoveTo(INT_MIN, 3);
    dc.LineTo(INT_MAX, 3);
    // The gaps of a dot pen are painted white, so all 20 pixels of the row change although half
    // the pattern is off. The count does not tell which pixels are on.
    EXPECT_EQ(PixelsNot(image, kBackground).size(), 20u);
}

}  // namespace

}  // namespace tarvel
