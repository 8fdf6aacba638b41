/*
 * Checks RasteriseWideLine by turning the spans it reports into sets of pixels and comparing these
 * with a second source: reference rows, a wider drawing cut down, the same line shifted or
 * reversed, or a shape worked out from the pen's width. DrawLine is the common route: it hands the
 * rasteriser a SpanCollector's sink, which checks the order and bounds of each span as it arrives
 * and then adds its pixels. Clips are half-open, with right and bottom outside, while a span
 * includes both of its ends.
 */
#include "wide_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <compare>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "row_name.h"
#include "shared_data.h"
#include "wide_line_reference.h"

namespace tarvel {
namespace {

using namespace reference;

struct Line {
    int x0;
    int y0;
    int x1;
    int y1;
};

// Collects the spans as pixels and checks the order they are promised in:
// rows ascending, a row's spans ascending, disjoint and apart, all in the clip.
class SpanCollector {
  public:
    explicit SpanCollector(const WideLineClip& clip) : m_clip(clip) {}

    // The returned callable points at this collector, so it must not be used once the collector is
    // moved or gone; DrawLine keeps the collector alive through the whole call.
    WideLineSpanSink Sink() {
        return [this](Int64 y, Int64 xFrom, Int64 xTo) { Take(y, xFrom, xTo); };
    }

    const PixelSet& Pixels() const { return m_pixels; }

  private:
    // The checks do not stop the test, so a bad span is reported and still goes into the set,
    // where the comparison of pixels sees it as well. One with xFrom beyond xTo adds nothing,
    // since the loop at the end does not run.
    void Take(Int64 y, Int64 xFrom, Int64 xTo) {
        EXPECT_LE(xFrom, xTo) << "empty span on row " << y;
        EXPECT_TRUE(y >= m_clip.top && y < m_clip.bottom) << "row " << y << " outside the clip";
        EXPECT_TRUE(xFrom >= m_clip.left && xTo < m_clip.right)
            << "span " << xFrom << ".." << xTo << " outside the clip";
        if (m_any) {
            EXPECT_GE(y, m_lastRow) << "rows out of order";
            if (y == m_lastRow) {
                // After a span ending at column 5 the next on that row may start at 7 at the
                // earliest: 6 would touch it and belong to the same span.
                EXPECT_GT(xFrom, m_lastColumn + 1) << "spans of row " << y << " touch or overlap";
            }
        }
        m_any = true;
        m_lastRow = y;
        m_lastColumn = xTo;
        for (Int64 x = xFrom; x <= xTo; ++x) {
            m_pixels.insert({x, y});
        }
    }

    WideLineClip m_clip;
    PixelSet m_pixels;
    // False until the first span has come. m_lastRow starts at 0, so without this flag a first
    // span on a negative row would count as out of order.
    bool m_any = false;
    Int64 m_lastRow = 0;
    Int64 m_lastColumn = 0;
};

PixelSet DrawLine(const Line& line, int width, const WideLineClip& clip) {
    SpanCollector collector(clip);
    RasteriseWideLine(line.x0, line.y0, line.x1, line.y1, width, clip, collector.Sink());
    return collector.Pixels();
}

// Each LineTo of a chain is its own line, all drawn into one set.
PixelSet DrawChain(const std::vector<Pixel>& points, int width, const WideLineClip& clip) {
    PixelSet pixels;
    // Comparing i + 1 with size() keeps an empty chain from wrapping the unsigned size, as size()
    // - 1 would; no points or a single one draw nothing. Pixels that two lines share at a joint
    // enter the set once.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Line line{static_cast<int>(points[i].x), static_cast<int>(points[i].y),
                        static_cast<int>(points[i + 1].x), static_cast<int>(points[i + 1].y)};
        const PixelSet drawn = DrawLine(line, width, clip);
        pixels.insert(drawn.begin(), drawn.end());
    }
    return pixels;
}

class ReferencePixels : public ::testing::TestWithParam<ReferenceRow> {};

TEST_P(ReferencePixels, AgreeWithTheDevice) {
    TARVEL_SHARED_DATA_OR_SKIP(path, kWideLineReferenceFile);
    SCOPED_TRACE(path);
    const ReferenceRow& row = GetParam();
    // A row with a text in error fails with that text before anything is drawn or compared.
    ASSERT_TRUE(row.error.empty()) << row.error;
    const PixelSet drawn =
        DrawChain(row.points, 2, {0, 0, kWideLineReferenceCanvas, kWideLineReferenceCanvas});
    EXPECT_TRUE(drawn == row.pixels) << DescribeDifference(row.pixels, drawn);
}

INSTANTIATE_TEST_SUITE_P(Width2, ReferencePixels, ::testing::ValuesIn(ReferenceRows()),
                         ReferenceRowName);

// --- Clipping --------------------------------------------------------------

struct ClipCase {
    // These rows are instantiated without a name generator, so gtest numbers the tests and the
    // names may hold spaces and commas.
    const char* name;
    Line line;
    WideLineClip clip;
};

// Applies the half-open rule apart from the rasteriser, so that it can serve as the expected side.
// An empty or inverted clip lets no pixel through: with left 300 and right 270 no x meets both
// tests.
PixelSet InsideClip(const PixelSet& pixels, const WideLineClip& clip) {
    PixelSet out;
    for (const Pixel& pixel : pixels) {
        if (pixel.x >= clip.left && pixel.x < clip.right && pixel.y >= clip.top &&
            pixel.y < clip.bottom) {
            out.insert(pixel);
        }
    }
    return out;
}

class ClippedLine : public ::testing::TestWithParam<ClipCase> {};

// The clip only drops pixels: the rest are those of the whole line.
TEST_P(ClippedLine, KeepsThePixelsOfTheWholeLine) {
    const ClipCase& row = GetParam();
    // Wide enough to hold each line of the table with its pen: the lowest coordinate is -40, or
    // -41 with the end block, and the highest 370. A line reaching beyond it would be cut on the
    // expected side too.
    const WideLineClip everything{-100, -100, 500, 500};
    const PixelSet whole = DrawLine(row.line, 2, everything);
    const PixelSet expected = InsideClip(whole, row.clip);
    const PixelSet clipped = DrawLine(row.line, 2, row.clip);
    EXPECT_TRUE(clipped == expected) << DescribeDifference(expected, clipped);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ClippedLine,
    ::testing::Values(
        ClipCase{
            "steep line, window cutting across its middle", {10, 370, 28, 302}, {15, 330, 40, 345}},
        ClipCase{
            "steep line, window through its left edge", {10, 370, 28, 302}, {19, 300, 100, 400}},
        ClipCase{"shallow line, window ending inside a span", {200, 50, 220, 60}, {0, 0, 208, 400}},
        ClipCase{
            "shallow line, window cutting the end block", {200, 50, 220, 60}, {220, 60, 300, 300}},
        ClipCase{"diagonal, window of one pixel on the edge",
                 {100, 100, 140, 140},
                 {102, 101, 103, 102}},
        ClipCase{"diagonal, window beside the line", {100, 100, 140, 140}, {0, 150, 400, 400}},
        ClipCase{"leftward line, empty window", {300, 100, 270, 90}, {280, 95, 280, 120}},
        ClipCase{"leftward line, window inverted", {300, 100, 270, 90}, {300, 120, 270, 90}},
        ClipCase{
            "line leaving the window at negative coordinates", {5, 5, -40, 30}, {0, 0, 400, 400}}));

// --- Huge coordinates --------------------------------------------------------

constexpr int kMin = INT_MIN;
constexpr int kMax = INT_MAX;

struct ShiftCase {
    const char* name;
    int dx;
    int dy;
};

class ShiftedLine : public ::testing::TestWithParam<ShiftCase> {};

// The same lines moved to the ends of the int range set the same pixels,
// moved likewise: no coordinate is too large for the arithmetic.
TEST_P(ShiftedLine, SetsTheSamePixelsMoved) {
    const ShiftCase& shift = GetParam();
    // The lines lie within the clip's -50 to 450. Moving by kMin + 100 or kMax - 500 then keeps
    // the sums below inside int: -50 becomes kMin + 50 and 450 becomes kMax - 50. A line reaching
    // below -100 or above 500 would overflow in the test itself.
    const std::vector<Line> lines{{10, 370, 28, 302}, {200, 50, 220, 60},  {300, 100, 270, 90},
                                  {-40, 5, 440, 397}, {95, 248, 104, 287}, {10, 60, 10, 60},
                                  {20, 40, 10, 40},   {50, 20, 50, 10},    {265, 66, 195, 144}};
    const WideLineClip clip{-50, -50, 450, 450};
    const WideLineClip movedClip{clip.left + shift.dx, clip.top + shift.dy, clip.right + shift.dx,
                                 clip.bottom + shift.dy};
    for (const Line& line : lines) {
        SCOPED_TRACE(::testing::Message()
                     << "line " << line.x0 << "," << line.y0 << " " << line.x1 << "," << line.y1);
        PixelSet expected;
        for (const Pixel& pixel : DrawLine(line, 2, clip)) {
            expected.insert({pixel.x + shift.dx, pixel.y + shift.dy});
        }
        const Line moved{line.x0 + shift.dx, line.y0 + shift.dy, line.x1 + shift.dx,
                         line.y1 + shift.dy};
        const PixelSet drawn = DrawLine(moved, 2, movedClip);
        EXPECT_TRUE(drawn == expected) << DescribeDifference(expected, drawn);
    }
}

INSTANTIATE_TEST_SUITE_P(Corners, ShiftedLine,
                         ::testing::Values(ShiftCase{"to the top left", kMin + 100, kMin + 100},
                                           ShiftCase{"to the bottom right", kMax - 500, kMax - 500},
                                           ShiftCase{"to the top right", kMax - 500, kMin + 100},
                                           ShiftCase{"to the bottom left", kMin + 100,
                                                     kMax - 500}));

struct DiagonalCase {
    const char* name;
    Line line;
    WideLineClip clip;
};

class LineAcrossAllInts : public ::testing::TestWithParam<DiagonalCase> {};

// A line from one end of the int range to the other costs only the clip's
// rows. Where these cross the clip they set row y's columns y-2..y+1, as any
// 45-degree line does. The second line leans by 1 in 2^32: a rounding error
// or an overflow in its 2^32-long edges moves a column at its far end.
TEST_P(LineAcrossAllInts, SetsTheColumnsOfTheDiagonal) {
    const DiagonalCase& row = GetParam();
    PixelSet expected;
    // The loops count in Int64: at row kMin + 1 the first column, y - 2, is kMin - 1, which an int
    // cannot hold. InsideClip then removes such columns from the expected set.
    for (Int64 y = row.clip.top; y < row.clip.bottom; ++y) {
        for (Int64 x = y - 2; x <= y + 1; ++x) {
            expected.insert({x, y});
        }
    }
    expected = InsideClip(expected, row.clip);
    const PixelSet drawn = DrawLine(row.line, 2, row.clip);
    EXPECT_TRUE(drawn == expected) << DescribeDifference(expected, drawn);
}

// The clips near the ends keep out of the rows of the end blocks, where the columns need not be
// the diagonal's. The block at kMin reaches down to row kMin, so that clip starts at kMin + 1; the
// block at kMax starts at row kMax - 1, and the last row tested there is kMax - 3.
INSTANTIATE_TEST_SUITE_P(
    Lines, LineAcrossAllInts,
    ::testing::Values(
        DiagonalCase{"diagonal, on the image", {kMin, kMin, kMax, kMax}, {0, 0, 400, 400}},
        DiagonalCase{"diagonal, near its far end",
                     {kMin, kMin, kMax, kMax},
                     {kMax - 420, kMax - 400, kMax, kMax - 2}},
        DiagonalCase{"leaning, near its start",
                     {kMin, kMin, kMax - 1, kMax},
                     {kMin, kMin + 1, kMin + 400, kMin + 300}},
        DiagonalCase{"leaning, on the image", {kMin, kMin, kMax - 1, kMax}, {0, 0, 400, 400}},
        DiagonalCase{"leaning, near its far end",
                     {kMin, kMin, kMax - 1, kMax},
                     {kMax - 420, kMax - 400, kMax, kMax - 2}},
        DiagonalCase{"leaning, drawn backward, near its far end",
                     {kMax - 1, kMax, kMin, kMin},
                     {kMax - 420, kMax - 400, kMax, kMax - 2}}));

TEST(LineAcrossAllIntsAxis, HorizontalAndVerticalCoverTheirTwoRowsOrColumns) {
    const WideLineClip clip{0, 0, 400, 400};
    PixelSet rows;
    PixelSet columns;
    for (Int64 i = 0; i < 400; ++i) {
        // A pen of width 2 on coordinate 200 covers 199 and 200, since it starts at 200 - 2/2. The
        // ends lie far outside the clip, so the strips run through all 400 columns or rows, in
        // either drawing direction.
        rows.insert({i, 199});
        rows.insert({i, 200});
        columns.insert({199, i});
        columns.insert({200, i});
    }
    EXPECT_TRUE(DrawLine({kMin, 200, kMax, 200}, 2, clip) == rows);
    EXPECT_TRUE(DrawLine({kMax, 200, kMin, 200}, 2, clip) == rows);
    EXPECT_TRUE(DrawLine({200, kMin, 200, kMax}, 2, clip) == columns);
    EXPECT_TRUE(DrawLine({200, kMax, 200, kMin}, 2, clip) == columns);
}

TEST(LineAtTheIntLimits, EndBlocksAtTheCornersOfTheRange) {
    // The end blocks reach one pixel beyond the point toward smaller
    // coordinates; at kMin that is outside the int range, yet computed safely.
    const WideLineClip clip{kMin, kMin, kMin + 4, kMin + 4};
    // A line of no length is one end block, here kMin - 1 to kMin both ways, of which the clip
    // leaves a single pixel.
    const PixelSet drawn = DrawLine({kMin, kMin, kMin, kMin}, 2, clip);
    EXPECT_TRUE((drawn == PixelSet{{kMin, kMin}}));
    const WideLineClip farClip{kMax - 4, kMax - 4, kMax, kMax};
    // Right and bottom are outside the clip, so with limits of kMax the last column it can hold is
    // kMax - 1. The point is put there, and its block, kMax - 2 to kMax - 1, fits whole.
    const PixelSet far = DrawLine({kMax - 1, kMax - 1, kMax - 1, kMax - 1}, 2, farClip);
    EXPECT_TRUE(far == (PixelSet{{kMax - 2, kMax - 2},
                                 {kMax - 1, kMax - 2},
                                 {kMax - 2, kMax - 1},
                                 {kMax - 1, kMax - 1}}));
}

// --- Wider pens --------------------------------------------------------------

struct WidthCase {
    const char* name;
    int width;
    Line line;
    Pixel topLeft;      // of the rectangle the line covers
    Pixel bottomRight;  // inclusive
};

class AxisLineWidth : public ::testing::TestWithParam<WidthCase> {};

// A horizontal or vertical line of any width covers the rectangle from
// c - width/2, width pixels thick, from end block to end block.
TEST_P(AxisLineWidth, CoversTheRectangleOfThePen) {
    const WidthCase& row = GetParam();
    PixelSet expected;
    for (Int64 y = row.topLeft.y; y <= row.bottomRight.y; ++y) {
        for (Int64 x = row.topLeft.x; x <= row.bottomRight.x; ++x) {
            expected.insert({x, y});
        }
    }
    const PixelSet drawn = DrawLine(row.line, row.width, {0, 0, 400, 400});
    EXPECT_TRUE(drawn == expected) << DescribeDifference(expected, drawn);
}

// For width 7 at x 50 the first column is 50 - 7/2 = 47 in integer division, and 7 columns end at
// 53; the rows run from 10 - 3 = 7 to 40 - 3 + 6 = 43. The last three rows of the table fix the
// limits: INT_MAX gives the same rectangle as 64, and 1 or INT_MIN the same as 2.
INSTANTIATE_TEST_SUITE_P(
    Widths, AxisLineWidth,
    ::testing::Values(
        WidthCase{"width 3 horizontal", 3, {10, 20, 20, 20}, {9, 19}, {21, 21}},
        WidthCase{"width 4 horizontal leftward", 4, {20, 20, 10, 20}, {8, 18}, {21, 21}},
        WidthCase{"width 3 vertical", 3, {30, 10, 30, 20}, {29, 9}, {31, 21}},
        WidthCase{"width 7 vertical upward", 7, {50, 40, 50, 10}, {47, 7}, {53, 43}},
        WidthCase{"width 64 horizontal", 64, {100, 100, 200, 100}, {68, 68}, {231, 131}},
        WidthCase{"width 1 draws as 2", 1, {10, 20, 20, 20}, {9, 19}, {20, 20}},
        WidthCase{"width below zero draws as 2", INT_MIN, {10, 20, 20, 20}, {9, 19}, {20, 20}},
        WidthCase{
            "width beyond 64 draws as 64", INT_MAX, {100, 100, 200, 100}, {68, 68}, {231, 131}}));

// A wide slanted line is the same line drawn backward, and stays gap-free:
// every row between its end blocks holds one span.
TEST(SlantedWideLine, IsTheSameBackwardAndHasNoGaps) {
    // Holds each line with the widest pen: at 64 the rows of the tallest line run from 50 - 32 =
    // 18 to 350 - 32 + 63 = 381. The row counter below has one slot for each row of this clip and
    // is indexed by y itself, so it relies on top being 0 and bottom 400.
    const WideLineClip clip{0, 0, 400, 400};
    for (const int width : {2, 3, 5, 8, 17, 64}) {
        for (const Line line : {Line{100, 100, 300, 170}, Line{200, 50, 230, 350},
                                Line{300, 60, 120, 90}, Line{150, 300, 170, 100}}) {
            SCOPED_TRACE(::testing::Message() << "width " << width << ", line " << line.x0 << ","
                                              << line.y0 << " " << line.x1 << "," << line.y1);
            const PixelSet forward = DrawLine(line, width, clip);
            const PixelSet backward = DrawLine({line.x1, line.y1, line.x0, line.y0}, width, clip);
            EXPECT_TRUE(forward == backward) << DescribeDifference(forward, backward);
            std::vector<int> spansPerRow(400, 0);
            // Drawn once more with a sink of its own, because a set of pixels no longer shows how
            // many spans made it.
            RasteriseWideLine(
                line.x0, line.y0, line.x1, line.y1, width, clip,
                [&](Int64 y, Int64, Int64) { ++spansPerRow[static_cast<std::size_t>(y)]; });
            const int first = std::min(line.y0, line.y1) - width / 2;
            // The pen covers width rows from y - width/2 on. For width 5 and y 170 these are 168
            // to 172, so the last is 170 - 2 + 4.
            const int last = std::max(line.y0, line.y1) - width / 2 + width - 1;
            for (int y = first; y <= last; ++y) {
                EXPECT_EQ(spansPerRow[y], 1) << "row " << y;
            }
        }
    }
}

}  // namespace
}  // namespace tarvel
