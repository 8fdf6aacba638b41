// The QImage surface's text.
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

}  // namespace

}  // namespace tarvel
