// The vector surface keeps the device's edge rules: wherever its shapes'
// edges fall on pixel edges (lines and outlines along the axes, text boxes),
// its antialiased painting gives the pixel-exact surface's pixels.
#include "surface_painter.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "recording_surface.h"
#include "surface_qt.h"

namespace tarvel {

namespace {

constexpr QRgb kBackground = 0xff336699u;  // neither white nor any pen
constexpr int kSize = 24;
// 16777216 lies far outside the 24-pixel canvas, yet its negative and kHuge + 10 still fit in an
// int.
constexpr int kHuge = 1 << 24;
// Pen colours hold red in the low byte, so 0x0000ff is red and 0xff0000 below is blue, the reverse
// of QRgb's order.
constexpr Pen kRed2{PenStyle::Solid, 2, 0x0000ff};
constexpr Pen kBlue3{PenStyle::Solid, 3, 0xff0000};
constexpr Pen kGreyDots{PenStyle::Dot, 1, 0x646464};

QImage Canvas() {
    QImage image(kSize, kSize, QImage::Format_RGB32);
    image.fill(kBackground);
    return image;
}

// The surface is new for each call list, so a row starts with the default pen and position and
// inherits nothing from the row before it.
QImage OnImageSurface(const std::vector<SurfaceCall>& calls) {
    QImage image = Canvas();
    QImageSurface surface(image);
    for (const SurfaceCall& call : calls) {
        Replay(call, surface);
    }
    return image;
}

QImage OnPainterSurface(const std::vector<SurfaceCall>& calls) {
    QImage image = Canvas();
    QPainter painter(&image);
    PainterSurface surface(painter);
    for (const SurfaceCall& call : calls) {
        Replay(call, surface);
    }
    // The painting has to end before the image is handed back: the local painter would otherwise
    // be destroyed only after the return value is formed, while still active on the image.
    painter.end();
    return image;
}

// Qt's rasteriser draws a 1-pixel pen as thin lines, whose meeting corners
// it covers a little less than whole: a small difference is no fault.
bool Close(QRgb a, QRgb b) {
    // The limit must stay below the gap between the background and the colours drawn, or a missing
    // pixel would pass. The background is (51, 102, 153): black and the blue pen differ from it by
    // 51 in red, and the grey pen (100, 100, 100) by 49 in red and 53 in blue, all just above 48.
    constexpr int kTolerance = 48;
    return std::abs(qRed(a) - qRed(b)) <= kTolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= kTolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= kTolerance;
}

// One line per row, "x,y: expected/got" for each pixel that differs.
std::string Differences(const QImage& expected, const QImage& got) {
    std::string text;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            if (!Close(expected.pixel(x, y), got.pixel(x, y))) {
                // Both colours are written in hexadecimal with alpha first, so an untouched pixel
                // reads ff336699.
                text += std::to_string(x) + "," + std::to_string(y) + ": " +
                        QString::number(expected.pixel(x, y), 16).toStdString() + "/" +
                        QString::number(got.pixel(x, y), 16).toStdString() + "\n";
            }
        }
    }
    return text;
}

struct DrawingRow {
    const char* name;
    std::vector<SurfaceCall> calls;
};

// GoogleTest finds this overload through the argument's namespace and prints the row's name in
// place of the raw bytes of the struct.
void PrintTo(const DrawingRow& row, std::ostream* out) {
    *out << row.name;
}

class PainterEdges : public ::testing::TestWithParam<DrawingRow> {};

TEST_P(PainterEdges, SameAsThePixelExactSurface) {
    const DrawingRow& row = GetParam();
    const QImage expected = OnImageSurface(row.calls);
    // Two untouched canvases would also agree, so a row that draws nothing has to fail here before
    // the comparison can pass for no reason.
    ASSERT_NE(expected, Canvas()) << "the row draws something";
    EXPECT_EQ(Differences(expected, OnPainterSurface(row.calls)), "");
}

// The calls of a row are replayed in order on one surface, and later ones paint over earlier ones.
// The dot row first lays a black line along row 4, so a gap left unpainted would show black where
// the reference has white. In the blue pen's row the box 2..8 is 6 pixels wide, and two sides of 3
// pixels leave no white inside.
INSTANTIATE_TEST_SUITE_P(
    Table, PainterEdges,
    ::testing::Values(
        DrawingRow{"1-pixel line rightward, end pixel excluded",
                   {MoveToCall{2, 5}, LineToCall{12, 5}}},
        DrawingRow{"1-pixel line upward, end pixel excluded",
                   {MoveToCall{5, 12}, LineToCall{5, 2}}},
        DrawingRow{"rectangle outline inside left..right-1, filled white",
                   {RectangleCall{2, 3, 11, 9}}},
        DrawingRow{"rectangle from reversed corners", {RectangleCall{11, 9, 2, 3}}},
        DrawingRow{"rectangle in a 2-pixel red pen",
                   {SelectObjectCall{kRed2}, RectangleCall{2, 2, 14, 12}}},
        DrawingRow{"pen as thick as half the rectangle fills it",
                   {SelectObjectCall{kBlue3}, RectangleCall{2, 2, 8, 9}}},
        DrawingRow{"2-pixel line across, row above and end blocks",
                   {SelectObjectCall{kRed2}, MoveToCall{3, 6}, LineToCall{13, 6}}},
        DrawingRow{"3-pixel line down, centred, end blocks",
                   {SelectObjectCall{kBlue3}, MoveToCall{6, 3}, LineToCall{6, 15}}},
        DrawingRow{"2-pixel line of no length: its end block",
                   {SelectObjectCall{kRed2}, MoveToCall{5, 5}, LineToCall{5, 5}}},
        DrawingRow{"dot pen: 3 on, 3 off, the gaps white",
                   {MoveToCall{0, 4}, LineToCall{20, 4}, SelectObjectCall{kGreyDots},
                    MoveToCall{1, 4}, LineToCall{20, 4}, MoveToCall{10, 20}, LineToCall{10, 6}}},
        DrawingRow{"black stock pen after a coloured one",
                   {SelectObjectCall{kRed2}, SelectStockObjectCall{StockObject::BlackPen},
                    MoveToCall{2, 2}, LineToCall{2, 20}}},
        DrawingRow{"line from far away: the visible part only",
                   {MoveToCall{-kHuge, 7}, LineToCall{kHuge, 7}, MoveToCall{9, -kHuge},
                    LineToCall{9, kHuge}}},
        DrawingRow{"rectangle far beyond the window: its white inside",
                   {RectangleCall{-kHuge, -kHuge, kHuge, kHuge}}},
        DrawingRow{"text on an opaque white box",
                   {RectangleCall{0, 0, kSize, kSize}, MoveToCall{0, 8}, LineToCall{kSize, 8},
                    TextOutAtCall{2, 3, "Ab"}}},
        DrawingRow{
            "beep and pause draw nothing",
            {RectangleCall{1, 1, 6, 6}, MessageBeepCall{BeepType::Asterisk}, SleepCall{5}}}));

// The ellipse spans rows 0 to 9 right across the canvas, so an unchanged canvas means it was left
// out and not clipped; the QImage surface does draw ellipses this large. The rectangle and the
// text lie wholly beyond the canvas.
TEST(PainterSurface, LeavesOutEllipsesAndTextReachingBeyondAnyWindow) {
    const std::vector<SurfaceCall> calls{EllipseCall{-kHuge, 0, kHuge, 10},
                                         RectangleCall{kHuge, kHuge, kHuge + 10, kHuge + 10},
                                         TextOutAtCall{kHuge, kHuge, "far"}};
    // Compared exactly, without the tolerance of Close: nothing at all may be touched here.
    EXPECT_EQ(OnPainterSurface(calls), Canvas());
}

}  // namespace

}  // namespace tarvel
