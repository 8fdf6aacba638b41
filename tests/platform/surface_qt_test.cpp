// The QImage surface as a whole: device pixel ratios, image formats, the
// image it follows, and the calls that draw nothing.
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
#include "surface_qt_support.h"

namespace tarvel {

namespace {

using namespace surface_test;

// ---- device pixel ratio --------------------------------------------------

TEST(DevicePixelRatio, EachLogicalPixelFillsItsBlock) {
    // The image's own ratio varies while the surface is given 2.0 both times. The results must not
    // change, so the surface's ratio alone sets the 40 / 2 = 20 logical pixels.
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
        // Logical pixels 1, 2 and 3 of row 1 become device columns 2..7 in rows 2 and 3; logical
        // pixel 4 is the excluded end.
        for (int x = 2; x < 8; ++x) {
            expected.insert({x, 2});
            expected.insert({x, 3});
        }
        EXPECT_EQ(PixelsNot(image, kBackground), expected);

        image.fill(kBackground);
        // An outline one logical pixel thick takes two device pixels: 0 and 1 at the top left, 38
        // and 39 at the bottom right, with white between them.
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
    // This line runs upward and leaves out (0,0), which the first line has already covered.
    // Logical row 19 spans 28.5 to 30 in device pixels, and the last device row must belong to it.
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
        // The metrics are in logical pixels, so position and advance are added first and doubled
        // afterwards. The box starts at device pixel (6,8), twice (3,4), and right and bottom are
        // the first pixels beyond it.
        const int right = 2 * (3 + metrics.horizontalAdvance(QLatin1Char('x')));
        const int bottom = 2 * (4 + metrics.height());
        EXPECT_EQ(image.pixel(6, 8), kWhite);
        EXPECT_EQ(image.pixel(5, 8), kBackground);
        EXPECT_EQ(image.pixel(6, 7), kBackground);
        // Only required to differ from the background, since the pixel could belong to the letter
        // and not be pure white.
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
    // The caller's own image is converted in place, and its white contents survive, as pixel (5,0)
    // shows.
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    EXPECT_EQ(image.pixel(4, 0), kBlack);
    EXPECT_EQ(image.pixel(5, 0), kWhite);
}

TEST(QImageSurface, FollowsTheImageItDrawsOnWhenItIsReplaced) {
    QImage image = Canvas(40, 40);
    QImageSurface dc(image);
    // The surface refers to the variable and not to the pixels it held at first. A size or buffer
    // remembered from the 40 x 40 image would be wrong for this one.
    image = QImage(10, 5, QImage::Format_RGB888);  // smaller, and 24-bit
    image.fill(Qt::white);
    EXPECT_EQ(dc.LogicalWidth(), 10);
    // The right and bottom sides of the box now fall outside the 10 x 5 image, so (9,4) is white
    // inside and not outline.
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
    // NaN makes every ordered comparison false, so a range check that merely looks for values too
    // small or too large would let it through. With a ratio of 1 the 8-pixel image stays 8 logical
    // pixels wide.
    for (const double ratio : {0.0, -2.0, 1000.0, std::numeric_limits<double>::quiet_NaN()}) {
        QImage image = Canvas(8, 8);
        QImageSurface dc(image, ratio);
        EXPECT_EQ(dc.LogicalWidth(), 8) << ratio;
    }
}

}  // namespace

}  // namespace tarvel
