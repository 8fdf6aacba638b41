// Whole paints played onto a QImage, as the plot window plays them.
#include <gtest/gtest.h>

#include <QImage>

#include "paint_record.h"
#include "recorded_calls.h"
#include "surface_qt.h"

namespace tarvel {

namespace {

constexpr QRgb kWhite = 0xffffffffu;
constexpr QRgb kBlack = 0xff000000u;

QImage Paint(const RunRecord& record, int width, int height) {
    RecordingSurface recording;
    EXPECT_TRUE(PaintRunRecord(recording, record, width, height));
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QImageSurface dc(image);
    for (const SurfaceCall& call : recording.Calls()) {
        Replay(call, dc);
    }
    return image;
}

int CountOf(const QImage& image, QRgb color) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += image.pixel(x, y) == color ? 1 : 0;
        }
    }
    return count;
}

TEST(PaintedImage, PlanePlotFrameAxesAndDottedEquilibrium) {
    const auto record = MakeRun(FORMAT_PLANE, 3.8, 0.9, 0);
    const QImage image = Paint(*record, 400, 400);
    EXPECT_EQ(CountOf(image, qRgb(255, 0, 255)), 0) << "the clearing covers the client";
    // The 1-pixel black frame along the client's edges.
    for (const auto& [x, y] : {std::pair{0, 0}, {399, 0}, {0, 399}, {399, 399}, {200, 0}}) {
        EXPECT_EQ(image.pixel(x, y), kBlack) << x << "," << y;
    }
    EXPECT_EQ(image.pixel(1, 1), kWhite);
    // The x axis on row 370 and the xnew axis in column 10.
    EXPECT_EQ(image.pixel(50, 370), kBlack);
    EXPECT_EQ(image.pixel(10, 200), kBlack);
    // The dotted grey equilibrium line in column 275, from row 370 upward:
    // 3 on, 3 off (white), over the axis.
    const QRgb grey = qRgb(100, 100, 100);
    EXPECT_EQ(image.pixel(275, 370), grey);
    EXPECT_EQ(image.pixel(275, 368), grey);
    EXPECT_EQ(image.pixel(275, 367), kWhite);
    EXPECT_EQ(image.pixel(275, 365), kWhite);
    EXPECT_EQ(image.pixel(275, 364), grey);
    // The yellow curve, 2 pixels wide, and coloured steps.
    EXPECT_GT(CountOf(image, qRgb(255, 255, 0)), 500);
    EXPECT_GT(CountOf(image, qRgb(255, 0, 0)), 50);
    EXPECT_GT(CountOf(image, qRgb(0, 180, 0)), 50);
    EXPECT_GT(CountOf(image, qRgb(0, 0, 255)), 50);
}

TEST(PaintedImage, WavePlotWithNeighboursAndMidLine) {
    auto record = MakeRun(FORMAT_WAVE, 3.8, 0.9, 1);
    record->m_bMidline = 1;
    const QImage image = Paint(*record, 1004, 200);
    EXPECT_EQ(image.pixel(0, 0), kBlack);
    EXPECT_EQ(image.pixel(1003, 199), kBlack);
    // Point 0 of the main run, x(0) = 0.9, at (5, 195 - 171): its marker's
    // corner is black and its inside white.
    EXPECT_EQ(image.pixel(3, 22), kBlack);
    EXPECT_EQ(image.pixel(4, 23), kWhite);
    // The mid-line at row 95, drawn last, over the series.
    EXPECT_EQ(image.pixel(1002, 95), kBlack);
    EXPECT_GT(CountOf(image, qRgb(128, 0, 0)), 100);
    EXPECT_GT(CountOf(image, qRgb(0, 128, 0)), 100);
}

TEST(PaintedImage, ValuesListingDrawsText) {
    const auto record = MakeRun(FORMAT_VALUES, 3.8, 0.9, 1);
    const QImage image = Paint(*record, 300, 600);
    EXPECT_EQ(image.pixel(0, 300), kBlack);
    int dark = 0;
    for (int y = 1; y < 599; ++y) {
        for (int x = 1; x < 299; ++x) {
            dark += qRed(image.pixel(x, y)) < 128 ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 30 * 20);
}

}  // namespace

}  // namespace tarvel
