// The RGBA buffer surface the browser page draws with, against the desktop's
// QImage surface: the same display lists give the same pixels outside text.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <string>
#include <vector>

#include "paint_record.h"
#include "raster_surface.h"
#include "recorded_calls.h"
#include "surface_qt.h"

namespace tarvel {

namespace {

// Far beyond the test surfaces, which are at most 1004 pixels wide, so lines to it must be clipped
// without losing their slope inside the picture.
constexpr int kHuge = 1 << 24;

struct DrawCase {
    std::string name;
    int width;
    int height;
    // Called once for each of the two surfaces, so it must draw the same things both times and
    // keep no state between calls.
    std::function<void(Surface&)> draw;
};

// The record is built anew on each call from the same arguments, which gives both surfaces the
// same run to paint. The width and height must match those of the DrawCase, because the layout is
// computed from them.
void PaintRun(Surface& dc, int format, double r, double x0, int option, int step, int width,
              int height) {
    const auto record = MakeRun(format, r, x0, option, step);
    EXPECT_TRUE(PaintRunRecord(dc, *record, width, height));
}

// Text boxes are drawn by each front end's own font; a generous box around
// each text keeps them out of the comparison.
bool InsideText(const std::vector<TextItem>& texts, int x, int y) {
    for (const TextItem& text : texts) {
        // Allows 10 pixels a character and 4 to spare. A three-character text at x = 100 masks
        // columns 98 to 133, and the mask runs from 2 rows above the text's y to 19 below it.
        const int right = text.x + 10 * static_cast<int>(text.text.size()) + 4;
        if (x >= text.x - 2 && x < right && y >= text.y - 2 && y < text.y + 20) {
            return true;
        }
    }
    return false;
}

std::vector<DrawCase> Cases() {
    return {
        {"wave plot, one run, step 5", 1004, 200,
         [](Surface& dc) { PaintRun(dc, FORMAT_WAVE, 3.8, 0.9, 0, 5, 1004, 200); }},
        {"wave plot, three runs, step 1", 1004, 200,
         [](Surface& dc) { PaintRun(dc, FORMAT_WAVE, 3.99, 0.2, 1, 1, 1004, 200); }},
        {"wave plot, three runs, step 20, off the right edge", 700, 200,
         [](Surface& dc) { PaintRun(dc, FORMAT_WAVE, 3.5, 0.5, 1, 20, 700, 200); }},
        {"plane plot, 100 steps", 400, 400,
         [](Surface& dc) { PaintRun(dc, FORMAT_PLANE, 3.8, 0.9, 0, 5, 400, 400); }},
        {"plane plot, slow motion, r below 1", 400, 400,
         [](Surface& dc) { PaintRun(dc, FORMAT_PLANE, 0.5, 0.3, 1, 5, 400, 400); }},
        {"values listing frame", 300, 600,
         [](Surface& dc) { PaintRun(dc, FORMAT_VALUES, 3.8, 0.9, 1, 5, 300, 600); }},
        {"lines from far outside, every octant, dot and wide pens", 64, 48,
         [](Surface& dc) {
             const std::vector<std::pair<int, int>> ends = {
                 {-kHuge, 7}, {kHuge, -kHuge}, {31, kHuge}, {-5, -40}, {70, 3}, {12, 47}};
             // The default pen, a dotted one and two wide ones each draw the same six lines, since
             // dots and widths can go wrong separately from the path of the line.
             for (const Pen pen :
                  {Pen{}, Pen{PenStyle::Dot, 1, 0x646464}, Pen{PenStyle::Solid, 2, 0x0000ff},
                   Pen{PenStyle::Solid, 5, 0x00ff00}}) {
                 dc.SelectObject(pen);
                 // LineTo moves the current position to its end point, so MoveTo puts it back and
                 // the six lines fan out from (30, 20).
                 for (const auto& [x, y] : ends) {
                     dc.MoveTo(30, 20);
                     dc.LineTo(x, y);
                 }
             }
         }},
        {"shapes: thin, reversed, clipped, wide-pen ellipses", 80, 60,
         [](Surface& dc) {
             // The corners are given right to left and bottom to top, so both surfaces must order
             // them alike. The next rectangle is one pixel wide, and the first ellipse reaches
             // past the left and top edges.
             dc.Rectangle(70, 50, 5, 3);
             dc.Rectangle(10, 10, 11, 30);
             dc.Ellipse(-20, -10, 40, 25);
             dc.SelectObject(Pen{PenStyle::Solid, 3, 0xff0000});
             dc.Ellipse(30, 20, 79, 59);
             dc.Ellipse(50, 5, 53, 9);
         }},
    };
}

TEST(RasterSurface, SamePixelsAsTheQImageSurfaceOutsideText) {
    for (const DrawCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        RasterSurface raster(c.width, c.height);
        c.draw(raster);
        QImage image(c.width, c.height, QImage::Format_RGB32);
        // A new QImage holds undefined pixels. White is the ground on which the raster surface
        // must agree wherever nothing was drawn.
        image.fill(Qt::white);
        QImageSurface desktop(image);
        c.draw(desktop);

        int differing = 0;
        std::string first;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                // The desktop surface has drawn its text into the image, while the raster surface
                // only lists its texts. That list therefore supplies the boxes to leave out for
                // both.
                if (InsideText(raster.Texts(), x, y)) {
                    continue;
                }
                // Pixels are stored row by row, and the conversion below takes red from the lowest
                // byte, then green, then blue. QRgb keeps blue lowest, so the two values can't be
                // compared directly.
                const RgbaPixel ours = raster.Pixels()[static_cast<std::size_t>(y * c.width + x)];
                const QRgb theirs = image.pixel(x, y);
                const QRgb oursAsQRgb =
                    qRgb(static_cast<int>(ours & 0xff), static_cast<int>(ours >> 8 & 0xff),
                         static_cast<int>(ours >> 16 & 0xff));
                // The counter goes up only on a mismatch, because && skips its right side
                // otherwise. The old count is 0 just once, which keeps the position of the first
                // differing pixel.
                if (oursAsQRgb != theirs && differing++ == 0) {
                    first = std::to_string(x) + "," + std::to_string(y);
                }
            }
        }
        EXPECT_EQ(differing, 0) << "first at " << first;
    }
}

TEST(RasterSurface, KeepsTextsInCallOrderAndClampsItsSize) {
    RasterSurface dc(-5, RasterSurface::kMaxSide + 1);
    EXPECT_EQ(dc.Width(), 0);
    EXPECT_EQ(dc.Height(), RasterSurface::kMaxSide);
    dc.MoveTo(0, 0);
    dc.LineTo(10, 10);  // nothing to draw on, and nothing breaks
    dc.TextOutAt(4, 5, "b");
    // The empty text leaves no entry in the expected list, while the one at x = -1 is kept
    // although it starts off the surface.
    dc.TextOutAt(1, 2, "");
    dc.TextOutAt(-1, 9, "a");
    EXPECT_EQ(dc.Texts(), (std::vector<TextItem>{{4, 5, "b"}, {-1, 9, "a"}}));
}

}  // namespace

}  // namespace tarvel
