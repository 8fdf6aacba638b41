// The QImage surface's wide and dotted pens, against pictures and the
// reference device's pixels.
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
#include "wide_line_reference.h"

namespace tarvel {

namespace {

using namespace surface_test;

// ---- wide and dotted pens ------------------------------------------------

struct ArtCase {
    const char* name;
    Pen pen;
    std::vector<Pixel> path;  // MoveTo the first, LineTo the rest
    // One string per pixel row, in the characters that Art produces.
    std::vector<std::string> art;
};

class PenLine : public ::testing::TestWithParam<ArtCase> {};

TEST_P(PenLine, DrawsThisPicture) {
    const auto& c = GetParam();
    // The picture sets the size of the canvas. Its strings must all be as long as the first one,
    // because Art returns rows of that width.
    const int width = static_cast<int>(c.art.front().size());
    const int height = static_cast<int>(c.art.size());
    QImage image = Canvas(width, height);
    QImageSurface dc(image);
    dc.SelectObject(c.pen);
    // The path needs at least one point, since front() is undefined on an empty vector.
    dc.MoveTo(c.path.front().first, c.path.front().second);
    for (std::size_t i = 1; i < c.path.size(); ++i) {
        dc.LineTo(c.path[i].first, c.path[i].second);
    }
    EXPECT_EQ(Art(image, 0, 0, width, height), c.art);
}

constexpr Pen kWide{PenStyle::Solid, 2, 0};
// 0x64 is 100 in all three channels, the grey that Art writes as 'g'.
constexpr Pen kDot{PenStyle::Dot, 1, 0x646464};

// With the 2-pixel pen the end is covered too: from (2,5) to (6,5) the 2x2 blocks at both ends
// stretch the band over columns 1 to 6 of rows 4 and 5. The dot pattern counts pixels left of the
// image as well: starting at x = -4, pixels -4..-2 are on and -1..1 off, so the picture opens with
// two white pixels before the grey at 2..4.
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
    // The rows are built while GoogleTest registers the tests, before a test body runs, so an
    // error recorded then is reported here. Stopping at this point also keeps front() from being
    // called on a row without points.
    ASSERT_TRUE(row.error.empty()) << row.error;
    QImage image = Canvas(reference::kWideLineReferenceCanvas, reference::kWideLineReferenceCanvas);
    QImageSurface dc(image);
    dc.SelectObject(kWide);
    dc.MoveTo(static_cast<int>(row.points.front().x), static_cast<int>(row.points.front().y));
    for (std::size_t i = 1; i < row.points.size(); ++i) {
        dc.LineTo(static_cast<int>(row.points[i].x), static_cast<int>(row.points[i].y));
    }
    // The pixels are collected in the reference's own set type, which the comparison and
    // DescribeDifference take.
    reference::PixelSet drawn;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != kBackground) {
                drawn.insert({x, y});
            }
        }
    }
    // EXPECT_TRUE keeps GoogleTest from printing both sets; the message comes from
    // DescribeDifference.
    EXPECT_TRUE(drawn == row.pixels) << reference::DescribeDifference(row.pixels, drawn);
}

// The last argument names the tests after their rows; GoogleTest requires such names to be unique
// within the suite.
INSTANTIATE_TEST_SUITE_P(Width2, WideReferenceLine, ::testing::ValuesIn(reference::ReferenceRows()),
                         reference::ReferenceRowName);

}  // namespace

}  // namespace tarvel
