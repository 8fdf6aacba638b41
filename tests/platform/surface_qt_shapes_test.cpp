// The QImage surface's rectangles and ellipses, and how shapes and text clip.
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

// ---- rectangles and ellipses ---------------------------------------------

struct ShapeCase {
    const char* name;
    bool ellipse;
    // Left, top, right, bottom, in the order the test unpacks them.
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

// Six rows of eight dots, the size of the canvas in the Shape test; the two have to change
// together.
const std::vector<std::string> kNothing(6, "........");

// The box {2, 1, 6, 4} covers columns 2..5 and rows 1..3: its border is outline and the two pixels
// at columns 3 and 4 of row 2 are white. A box 1 pixel wide still has one column after its right
// edge is excluded, yet it draws nothing, while 2 x 2 is the smallest one here that draws, with no
// room for white.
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
    // The picture starts one pixel outside the box on each side, so a circle that is too large or
    // shifted would show in the blank frame. The outline counts 4 + 2 + 8 + 2 + 4 = 20 pixels from
    // top to bottom.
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
    // Cropped to the box, so indices 0..11 are the circle's own columns and rows, and 11 - x is
    // the mirror of x.
    const auto art = Art(image, 4, 4, 12, 12);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            EXPECT_EQ(art[y][x], art[y][11 - x]) << x << "," << y;
            EXPECT_EQ(art[y][x], art[11 - y][x]) << x << "," << y;
            // Swapping x and y mirrors the picture on its diagonal; with the two mirrors above,
            // one eighth of the circle fixes the rest.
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
    // The whole image has no more changed pixels than the crop, so nothing was drawn outside the
    // box.
    EXPECT_EQ(PixelsNot(image, kBackground).size(),
              PixelsNot(image.copy(4, 4, 12, 12), kBackground).size());
}

TEST(Shape, UsesThePenColourAndLeavesTheCurrentPosition) {
    QImage image = Canvas(12, 12);
    QImageSurface dc(image);
    dc.SelectObject(Pen{PenStyle::Solid, 1, 0x0000FF});
    // The position is set before the shapes and used after them: the final LineTo must start at
    // (0,10) and give three red pixels. Had a shape moved the position, row 10 would look
    // different.
    dc.MoveTo(0, 10);
    dc.Rectangle(1, 1, 5, 5);
    dc.Ellipse(6, 1, 10, 5);
    dc.LineTo(3, 10);
    // Row 1 crosses the top edges of both shapes: the rectangle's columns 1..4, then the ellipse's
    // columns 7 and 8, since the corners of its box at 6 and 9 stay empty.
    EXPECT_EQ(Art(image, 0, 0, 12, 12)[1], ".rrrr..rr...");
    EXPECT_EQ(Art(image, 0, 0, 12, 12)[10], "rrr.........");
}

TEST(HugeCoordinates, ShapesAndTextClipToTheImage) {
    QImage image = Canvas(20, 20);
    QImageSurface dc(image);
    // The outlines of the boxes that use this lie far outside the image, so their white inside is
    // all that can be seen.
    const std::vector<std::string> allWhite(20, std::string(20, 'o'));

    dc.Rectangle(-kHuge, -kHuge, kHuge, kHuge);
    EXPECT_EQ(Art(image, 0, 0, 20, 20), allWhite);
    image.fill(kBackground);
    // Width and height are 4294967295 here, beyond a 32-bit int, so computing them as int would
    // overflow.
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
    // The 20 visible columns lie at the middle of an ellipse about four billion pixels wide, where
    // its curve is practically level, so the outline stays in one row at the top and one at the
    // bottom.
    std::vector<std::string> flat(20, std::string(20, 'o'));
    flat.front() = flat.back() = std::string(20, '#');
    EXPECT_EQ(Art(image, 0, 0, 20, 20), flat);

    image.fill(kBackground);
    // The left and right sides, at columns -10 and 29, are off the image. Rows 5 and 7 appear as
    // unbroken black lines with white row 6 between them, and the picture takes in rows 4 and 8 to
    // show that they are untouched.
    dc.Rectangle(-10, 5, 30, 8);
    EXPECT_EQ(
        Art(image, 0, 4, 20, 5),
        (std::vector<std::string>{std::string(20, '.'), std::string(20, '#'), std::string(20, 'o'),
                                  std::string(20, '#'), std::string(20, '.')}));

    image.fill(kBackground);
    dc.Ellipse(kHuge, kHuge, INT_MAX, INT_MAX);
    dc.Rectangle(INT_MIN, INT_MIN, -kHuge, -kHuge);
    // Adding the width or height of the text to INT_MAX would overflow an int, so a position like
    // this must be ruled out without that sum.
    dc.TextOutAt(INT_MAX, INT_MAX, "xnew");
    dc.TextOutAt(INT_MIN, INT_MIN, "xnew");
    dc.TextOutAt(-kHuge, 3, "DONE: Plotted 100 points");
    dc.TextOutAt(3, kHuge, "x");
    dc.TextOutAt(3, -kHuge, "x");
    EXPECT_TRUE(PixelsNot(image, kBackground).empty());
}

// The same boxes are drawn on a larger image, moved by 20. Their coordinates run from -8 to 31,
// which becomes 12 to 51 and fits the 60 pixels, so nothing is clipped there. Together the boxes
// cross all four edges of the small image. The second and third overlap, so both images must
// receive them in the same order.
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

}  // namespace

}  // namespace tarvel
