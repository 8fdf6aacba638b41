#include "surface_qt.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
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
#include "wide_line_reference.h"

namespace tarvel {

namespace {

constexpr QRgb kBackground = 0xff336699u;  // neither white nor any pen
constexpr QRgb kWhite = 0xffffffffu;
constexpr QRgb kBlack = 0xff000000u;
constexpr int kHuge = 1 << 24;

using Pixel = std::pair<int, int>;
using PixelSet = std::set<Pixel>;

QImage Canvas(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kBackground);
    return image;
}

PixelSet PixelsNot(const QImage& image, QRgb color) {
    PixelSet pixels;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != color) {
                pixels.insert({x, y});
            }
        }
    }
    return pixels;
}

// One character per pixel: '.' background, 'o' white, '#' black, 'g' the dot
// pen's grey, 'r' red, '?' anything else.
std::vector<std::string> Art(const QImage& image, int left, int top, int width, int height) {
    std::vector<std::string> rows;
    for (int y = top; y < top + height; ++y) {
        std::string row;
        for (int x = left; x < left + width; ++x) {
            const QRgb pixel = image.pixel(x, y);
            row += pixel == kBackground           ? '.'
                   : pixel == kWhite              ? 'o'
                   : pixel == kBlack              ? '#'
                   : pixel == qRgb(100, 100, 100) ? 'g'
                   : pixel == qRgb(255, 0, 0)     ? 'r'
                                                  : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

PixelSet DrawLine(Pixel from, Pixel to, int size = 24) {
    QImage image = Canvas(size, size);
    QImageSurface dc(image);
    dc.MoveTo(from.first, from.second);
    dc.LineTo(to.first, to.second);
    return PixelsNot(image, kBackground);
}

// ---- 1-pixel lines -------------------------------------------------------

struct LineCase {
    const char* name;
    Pixel from;
    Pixel to;
    PixelSet pixels;
};

class OnePixelLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(OnePixelLine, DrawsExactlyTheseBlackPixels) {
    const auto& c = GetParam();
    QImage image = Canvas(24, 24);
    QImageSurface dc(image);
    dc.MoveTo(c.from.first, c.from.second);
    dc.LineTo(c.to.first, c.to.second);
    EXPECT_EQ(PixelsNot(image, kBackground), c.pixels);
    for (const Pixel& p : c.pixels) {
        EXPECT_EQ(image.pixel(p.first, p.second), kBlack);
    }
}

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
    for (int radius : {3, 4, 7}) {
        for (int d = -radius; d <= radius; ++d) {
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
        EXPECT_EQ(static_cast<int>(pixels.size()), std::max(std::abs(dx), std::abs(dy)));
        EXPECT_TRUE(pixels.count(centre));
        EXPECT_FALSE(pixels.count(end));
        // Every pixel lies within half a pixel of the ideal line across its major axis.
        for (const Pixel& p : pixels) {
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
    dc.LineTo(4, 4);
    EXPECT_EQ(PixelsNot(image, kBackground),
              (PixelSet{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 2}, {4, 3}}));
}

TEST(OnePixelLine, PenColourIsAColorRef) {
    QImage image = Canvas(10, 10);
    QImageSurface dc(image);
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
    EXPECT_FALSE(PixelsNot(small, kBackground).empty());
}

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
    EXPECT_EQ(PixelsNot(image, kBackground).size(), 20u);
}

TEST(HugeCoordinates, ShapesAndTextClipToTheImage) {
    QImage image = Canvas(20, 20);
    QImageSurface dc(image);
    const std::vector<std::string> allWhite(20, std::string(20, 'o'));

    dc.Rectangle(-kHuge, -kHuge, kHuge, kHuge);
    EXPECT_EQ(Art(image, 0, 0, 20, 20), allWhite);
    image.fill(kBackground);
    dc.Rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_EQ(Art(image, 0, 0, 20, 20), allWhite);
    image.fill(kBackground);
    dc.Ellipse(-kHuge, -kHuge, kHuge, kHuge);
    EXPECT_EQ(Art(image, 0, 0, 20, 20), allWhite);
    image.fill(kBackground);
    dc.Ellipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_EQ(Art(image, 0, 0, 20, 20), allWhite);

    // A very wide, 20-row ellipse: its top and bottom rows are outline here.
    image.fill(kBackground);
    dc.Ellipse(INT_MIN, 0, INT_MAX, 20);
    std::vector<std::string> flat(20, std::string(20, 'o'));
    flat.front() = flat.back() = std::string(20, '#');
    EXPECT_EQ(Art(image, 0, 0, 20, 20), flat);

    image.fill(kBackground);
    dc.Rectangle(-10, 5, 30, 8);
    EXPECT_EQ(
        Art(image, 0, 4, 20, 5),
        (std::vector<std::string>{std::string(20, '.'), std::string(20, '#'), std::string(20, 'o'),
                                  std::string(20, '#'), std::string(20, '.')}));

    image.fill(kBackground);
    dc.Ellipse(kHuge, kHuge, INT_MAX, INT_MAX);
    dc.Rectangle(INT_MIN, INT_MIN, -kHuge, -kHuge);
    dc.TextOutAt(INT_MAX, INT_MAX, "xnew");
    dc.TextOutAt(INT_MIN, INT_MIN, "xnew");
    dc.TextOutAt(-kHuge, 3, "DONE: Plotted 100 points");
    dc.TextOutAt(3, kHuge, "x");
    dc.TextOutAt(3, -kHuge, "x");
    EXPECT_TRUE(PixelsNot(image, kBackground).empty());
}

TEST(ClippedShapes, ShowWhatTheUnclippedShapeDrawsThere) {
    for (int shape = 0; shape < 2; ++shape) {
        SCOPED_TRACE(shape == 0 ? "rectangle" : "ellipse");
        QImage small = Canvas(20, 20);
        QImageSurface smallDc(small);
        QImage large = Canvas(60, 60);
        QImageSurface largeDc(large);
        for (const auto& [l, t, r, b] :
             {std::array{-6, -5, 7, 9}, std::array{12, -8, 31, 15}, std::array{-3, 14, 25, 27}}) {
            if (shape == 0) {
                smallDc.Rectangle(l, t, r, b);
                largeDc.Rectangle(l + 20, t + 20, r + 20, b + 20);
            } else {
                smallDc.Ellipse(l, t, r, b);
                largeDc.Ellipse(l + 20, t + 20, r + 20, b + 20);
            }
        }
        EXPECT_EQ(small, large.copy(20, 20, 20, 20));
    }
}

// ---- wide and dotted pens ------------------------------------------------

struct ArtCase {
    const char* name;
    Pen pen;
    std::vector<Pixel> path;  // MoveTo the first, LineTo the rest
    std::vector<std::string> art;
};

class PenLine : public ::testing::TestWithParam<ArtCase> {};

TEST_P(PenLine, DrawsThisPicture) {
    const auto& c = GetParam();
    const int width = static_cast<int>(c.art.front().size());
    const int height = static_cast<int>(c.art.size());
    QImage image = Canvas(width, height);
    QImageSurface dc(image);
    dc.SelectObject(c.pen);
    dc.MoveTo(c.path.front().first, c.path.front().second);
    for (std::size_t i = 1; i < c.path.size(); ++i) {
        dc.LineTo(c.path[i].first, c.path[i].second);
    }
    EXPECT_EQ(Art(image, 0, 0, width, height), c.art);
}

constexpr Pen kWide{PenStyle::Solid, 2, 0};
constexpr Pen kDot{PenStyle::Dot, 1, 0x646464};

INSTANTIATE_TEST_SUITE_P(
    Pens, PenLine,
    ::testing::Values(
        ArtCase{
            "width 2 rightward: own row and the row above, 2x2 caps",
            kWide,
            {{2, 5}, {6, 5}},
            {"........", "........", "........", "........", ".######.", ".######.", "........"}},
        ArtCase{
            "width 2 leftward covers the same",
            kWide,
            {{6, 5}, {2, 5}},
            {"........", "........", "........", "........", ".######.", ".######.", "........"}},
        ArtCase{
            "width 2 downward: own column and the column to the left",
            kWide,
            {{5, 2}, {5, 5}},
            {"........", "....##..", "....##..", "....##..", "....##..", "....##..", "........"}},
        ArtCase{"dot: 3 on, 3 off in white, end excluded",
                kDot,
                {{1, 1}, {12, 1}},
                {"..............", ".gggooogggoo..", ".............."}},
        ArtCase{"dot: the pattern restarts at every line-to",
                kDot,
                {{1, 1}, {5, 1}, {5, 7}},
                {"........", ".gggog..", ".....g..", ".....g..", ".....o..", ".....o..", ".....o..",
                 "........"}},
        ArtCase{"dot: counted from the line's start, not the image's edge",
                kDot,
                {{-4, 1}, {12, 1}},
                {"............", "oogggooogggo", "............"}},
        ArtCase{"dot: leftward starts on at its start", kDot, {{9, 0}, {0, 0}}, {".gggoooggg"}}));

// Every line of the reference table drawn with the 2-pixel pen on a white
// image of the reference device's size sets exactly the reference pixels.
class WideReferenceLine : public ::testing::TestWithParam<reference::ReferenceRow> {};

TEST_P(WideReferenceLine, SetsTheReferencePixels) {
    TARVEL_SHARED_DATA_OR_SKIP(path, reference::kWideLineReferenceFile);
    const reference::ReferenceRow& row = GetParam();
    ASSERT_TRUE(row.error.empty()) << row.error;
    QImage image = Canvas(reference::kWideLineReferenceCanvas, reference::kWideLineReferenceCanvas);
    QImageSurface dc(image);
    dc.SelectObject(kWide);
    dc.MoveTo(static_cast<int>(row.points.front().x), static_cast<int>(row.points.front().y));
    for (std::size_t i = 1; i < row.points.size(); ++i) {
        dc.LineTo(static_cast<int>(row.points[i].x), static_cast<int>(row.points[i].y));
    }
    reference::PixelSet drawn;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != kBackground) {
                drawn.insert({x, y});
            }
        }
    }
    EXPECT_TRUE(drawn == row.pixels) << reference::DescribeDifference(row.pixels, drawn);
}

INSTANTIATE_TEST_SUITE_P(Width2, WideReferenceLine, ::testing::ValuesIn(reference::ReferenceRows()),
                         reference::ReferenceRowName);

// ---- rectangles and ellipses ---------------------------------------------

struct ShapeCase {
    const char* name;
    bool ellipse;
    std::array<int, 4> box;
    std::vector<std::string> art;  // of the top-left 8 x 6 pixels
};

class Shape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(Shape, OutlinesInThePenAndFillsWhite) {
    const auto& c = GetParam();
    QImage image = Canvas(8, 6);
    QImageSurface dc(image);
    const auto [l, t, r, b] = c.box;
    if (c.ellipse) {
        dc.Ellipse(l, t, r, b);
    } else {
        dc.Rectangle(l, t, r, b);
    }
    EXPECT_EQ(Art(image, 0, 0, 8, 6), c.art);
}

const std::vector<std::string> kNothing(6, "........");

INSTANTIATE_TEST_SUITE_P(
    Shapes, Shape,
    ::testing::Values(
        ShapeCase{"rectangle: right and bottom edges excluded",
                  false,
                  {2, 1, 6, 4},
                  {"........", "..####..", "..#oo#..", "..####..", "........", "........"}},
        ShapeCase{"rectangle with swapped corners",
                  false,
                  {6, 4, 2, 1},
                  {"........", "..####..", "..#oo#..", "..####..", "........", "........"}},
        ShapeCase{"4 x 4 marker",
                  false,
                  {1, 1, 5, 5},
                  {"........", ".####...", ".#oo#...", ".#oo#...", ".####...", "........"}},
        ShapeCase{"2 x 2 rectangle is all outline",
                  false,
                  {0, 0, 2, 2},
                  {"##......", "##......", "........", "........", "........", "........"}},
        ShapeCase{"rectangle 1 pixel wide draws nothing", false, {2, 0, 3, 6}, kNothing},
        ShapeCase{"rectangle 1 pixel high draws nothing", false, {0, 2, 8, 3}, kNothing},
        ShapeCase{"empty rectangle draws nothing", false, {3, 3, 3, 3}, kNothing},
        ShapeCase{"4 x 4 ellipse",
                  true,
                  {1, 1, 5, 5},
                  {"........", "..##....", ".#oo#...", ".#oo#...", "..##....", "........"}},
        ShapeCase{"empty ellipse draws nothing", true, {3, 3, 3, 5}, kNothing}));

TEST(Ellipse, EightByEightCircleHasItsTwentyOutlinePixels) {
    QImage image = Canvas(400, 400);
    QImageSurface dc(image);
    dc.Ellipse(186, 366, 194, 374);
    EXPECT_EQ(Art(image, 185, 365, 10, 10), (std::vector<std::string>{
                                                "..........",
                                                "...####...",
                                                "..#oooo#..",
                                                ".#oooooo#.",
                                                ".#oooooo#.",
                                                ".#oooooo#.",
                                                ".#oooooo#.",
                                                "..#oooo#..",
                                                "...####...",
                                                "..........",
                                            }));
}

TEST(Ellipse, TwelvePixelCircleIsSymmetricAndClosed) {
    QImage image = Canvas(20, 20);
    QImageSurface dc(image);
    dc.Ellipse(4, 4, 16, 16);
    const auto art = Art(image, 4, 4, 12, 12);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            EXPECT_EQ(art[y][x], art[y][11 - x]) << x << "," << y;
            EXPECT_EQ(art[y][x], art[11 - y][x]) << x << "," << y;
            EXPECT_EQ(art[y][x], art[x][y]) << x << "," << y;
        }
    }
    // Every white pixel's four neighbours are inside the circle: the outline is closed.
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            if (art[y][x] == 'o') {
                EXPECT_NE(art[y - 1][x], '.');
                EXPECT_NE(art[y + 1][x], '.');
                EXPECT_NE(art[y][x - 1], '.');
                EXPECT_NE(art[y][x + 1], '.');
            }
        }
    }
    EXPECT_EQ(art[0], "....####....");
    EXPECT_EQ(art[5], "#oooooooooo#");
    EXPECT_EQ(PixelsNot(image, kBackground).size(),
              PixelsNot(image.copy(4, 4, 12, 12), kBackground).size());
}

TEST(Shape, UsesThePenColourAndLeavesTheCurrentPosition) {
    QImage image = Canvas(12, 12);
    QImageSurface dc(image);
    dc.SelectObject(Pen{PenStyle::Solid, 1, 0x0000FF});
    dc.MoveTo(0, 10);
    dc.Rectangle(1, 1, 5, 5);
    dc.Ellipse(6, 1, 10, 5);
    dc.LineTo(3, 10);
    EXPECT_EQ(Art(image, 0, 0, 12, 12)[1], ".rrrr..rr...");
    EXPECT_EQ(Art(image, 0, 0, 12, 12)[10], "rrr.........");
}

// ---- text ----------------------------------------------------------------

TEST(Text, BlackOnAnOpaqueWhiteBoxWithItsTopLeftAtThePoint) {
    QImage image = Canvas(80, 40);
    QImageSurface dc(image);
    dc.TextOutAt(5, 6, "xnew");
    const QFontMetrics metrics(QImageSurface::TextFont());
    const PixelSet changed = PixelsNot(image, kBackground);
    ASSERT_FALSE(changed.empty());
    int right = 0;
    int bottom = 0;
    int dark = 0;
    for (const auto& [x, y] : changed) {
        right = std::max(right, x);
        bottom = std::max(bottom, y);
        const QRgb pixel = image.pixel(x, y);
        // Neutral greys only: an edge blended with the background would be bluish.
        EXPECT_TRUE(qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel))
            << "blended with the background at " << x << "," << y;
        dark += qRed(pixel) < 128 ? 1 : 0;
    }
    EXPECT_EQ(changed.begin()->first, 5);  // leftmost column
    EXPECT_EQ(image.pixel(5, 6), kWhite);  // above the glyphs: the box itself
    EXPECT_EQ(image.pixel(4, 6), kBackground);
    EXPECT_EQ(image.pixel(5, 5), kBackground);
    EXPECT_GE(right + 1 - 5, metrics.horizontalAdvance(QStringLiteral("xnew")));
    EXPECT_LE(right + 1 - 5, metrics.horizontalAdvance(QStringLiteral("xnew")) + 2);
    EXPECT_EQ(bottom + 1 - 6, metrics.height());
    // The box is a solid rectangle.
    EXPECT_EQ(changed.size(), static_cast<std::size_t>((right + 1 - 5) * (bottom + 1 - 6)));
    EXPECT_GT(dark, 10);
}

TEST(Text, EmptyTextDrawsNothing) {
    QImage image = Canvas(20, 20);
    QImageSurface dc(image);
    dc.TextOutAt(2, 2, "");
    EXPECT_TRUE(PixelsNot(image, kBackground).empty());
}

TEST(Text, DefaultFontKeepsColumnsAndTheListingFitsItsWindow) {
    const QFont font = QImageSurface::TextFont();
    const QFontMetrics metrics(font);
    const int digit = metrics.horizontalAdvance(QLatin1Char('0'));
    for (char c : std::string("123456789.:- iWxnewDONE")) {
        EXPECT_EQ(metrics.horizontalAdvance(QLatin1Char(c)), digit) << c;
    }
    // The widest row of the values listing, at column 2 of a 300-pixel client,
    // and the 20-pixel row pitch.
    EXPECT_LE(2 + metrics.horizontalAdvance(QStringLiteral("00: 0.50000 -- 0.50100 -- 0.49900")),
              300);
    EXPECT_LE(metrics.height(), 20);
}

// ---- device pixel ratio --------------------------------------------------

TEST(DevicePixelRatio, EachLogicalPixelFillsItsBlock) {
    for (const double imageRatio : {1.0, 2.0}) {
        SCOPED_TRACE(imageRatio);
        QImage image = Canvas(40, 40);
        image.setDevicePixelRatio(imageRatio);
        QImageSurface dc(image, 2.0);
        EXPECT_EQ(dc.LogicalWidth(), 20);
        EXPECT_EQ(dc.LogicalHeight(), 20);
        dc.MoveTo(1, 1);
        dc.LineTo(4, 1);
        PixelSet expected;
        for (int x = 2; x < 8; ++x) {
            expected.insert({x, 2});
            expected.insert({x, 3});
        }
        EXPECT_EQ(PixelsNot(image, kBackground), expected);

        image.fill(kBackground);
        dc.Rectangle(0, 0, 20, 20);
        EXPECT_EQ(image.pixel(0, 0), kBlack);
        EXPECT_EQ(image.pixel(1, 1), kBlack);
        EXPECT_EQ(image.pixel(2, 2), kWhite);
        EXPECT_EQ(image.pixel(38, 38), kBlack);
        EXPECT_EQ(image.pixel(37, 37), kWhite);
    }
}

TEST(DevicePixelRatio, FractionalBlocksTileWithoutGaps) {
    QImage image = Canvas(30, 30);
    QImageSurface dc(image, 1.5);
    EXPECT_EQ(dc.LogicalWidth(), 20);
    dc.MoveTo(0, 0);
    dc.LineTo(20, 0);
    dc.MoveTo(0, 19);
    dc.LineTo(0, 0);
    const PixelSet drawn = PixelsNot(image, kBackground);
    for (int x = 0; x < 30; ++x) {
        EXPECT_TRUE(drawn.count({x, 0}) && drawn.count({x, 1})) << x;
    }
    for (int y = 0; y < 30; ++y) {
        EXPECT_TRUE(drawn.count({0, y})) << y;
    }
}

TEST(DevicePixelRatio, TextBoxScalesWithTheRatio) {
    for (const double imageRatio : {1.0, 2.0}) {
        SCOPED_TRACE(imageRatio);
        QImage image = Canvas(200, 80);
        image.setDevicePixelRatio(imageRatio);
        QImageSurface dc(image, 2.0);
        dc.TextOutAt(3, 4, "x");
        const QFontMetrics metrics(QImageSurface::TextFont());
        const int right = 2 * (3 + metrics.horizontalAdvance(QLatin1Char('x')));
        const int bottom = 2 * (4 + metrics.height());
        EXPECT_EQ(image.pixel(6, 8), kWhite);
        EXPECT_EQ(image.pixel(5, 8), kBackground);
        EXPECT_EQ(image.pixel(6, 7), kBackground);
        EXPECT_NE(image.pixel(right - 1, bottom - 1), kBackground);
        EXPECT_EQ(image.pixel(right, bottom - 1), kBackground);
        EXPECT_EQ(image.pixel(right - 1, bottom), kBackground);
    }
}

// ---- the rest --------------------------------------------------------------

TEST(QImageSurface, BeepAndSleepLeaveTheImageAlone) {
    QImage image = Canvas(10, 10);
    QImageSurface dc(image);
    dc.MessageBeep(BeepType::Exclamation);
    dc.MessageBeep(BeepType::Asterisk);
    dc.Sleep(500);
    EXPECT_TRUE(PixelsNot(image, kBackground).empty());
}

TEST(QImageSurface, DrawsOnAnImageOfAnotherFormat) {
    QImage image(10, 10, QImage::Format_RGB888);
    image.fill(Qt::white);
    QImageSurface dc(image);
    dc.MoveTo(0, 0);
    dc.LineTo(5, 0);
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    EXPECT_EQ(image.pixel(4, 0), kBlack);
    EXPECT_EQ(image.pixel(5, 0), kWhite);
}

TEST(QImageSurface, FollowsTheImageItDrawsOnWhenItIsReplaced) {
    QImage image = Canvas(40, 40);
    QImageSurface dc(image);
    image = QImage(10, 5, QImage::Format_RGB888);  // smaller, and 24-bit
    image.fill(Qt::white);
    EXPECT_EQ(dc.LogicalWidth(), 10);
    dc.Rectangle(0, 0, 40, 40);
    dc.MoveTo(0, 2);
    dc.LineTo(40, 2);
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    EXPECT_EQ(image.pixel(9, 2), kBlack);
    EXPECT_EQ(image.pixel(9, 4), kWhite);
}

TEST(QImageSurface, NullImageTakesEveryCallAndDrawsNothing) {
    QImage image;
    QImageSurface dc(image, 2.0);
    dc.MoveTo(0, 0);
    dc.LineTo(10, 10);
    dc.Rectangle(0, 0, 10, 10);
    dc.Ellipse(0, 0, 10, 10);
    dc.TextOutAt(0, 0, "xnew");
    EXPECT_TRUE(image.isNull());
}

TEST(QImageSurface, RatioOutsideTheSaneRangeCountsAsOne) {
    for (const double ratio : {0.0, -2.0, 1000.0, std::numeric_limits<double>::quiet_NaN()}) {
        QImage image = Canvas(8, 8);
        QImageSurface dc(image, ratio);
        EXPECT_EQ(dc.LogicalWidth(), 8) << ratio;
    }
}

}  // namespace

}  // namespace tarvel
