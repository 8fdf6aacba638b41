// The QPainter backend draws what the same calls made on the QPainter itself
// draw, pixel for pixel, whole and fractional coordinates alike, at device
// pixel ratios 1 and 2.
#include "painter_qt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPicture>
#include <functional>
#include <string>

#include "recording_painter.h"

namespace tarvel {

namespace {

// The canvas size in painter coordinates; the image has this many pixels times the device pixel
// ratio.
constexpr int kWidth = 64;
constexpr int kHeight = 40;

// At ratio 2 the image has 128 x 80 pixels, yet a painter on it still works in 64 x 40 units, so
// the scenes need no scaling of their own.
QImage Canvas(qreal ratio) {
    QImage image(static_cast<int>(kWidth * ratio), static_cast<int>(kHeight * ratio),
                 QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    // A new QImage has undefined pixels; without the fill, two canvases could differ before
    // anything is drawn.
    image.fill(Qt::white);
    return image;
}

// A 4 x 3 picture of distinct colours, for scaling and pieces.
QImage Tiles() {
    QImage image(4, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Red grows with x and green with y, so no two pixels match: (0, 0) is 0, 0, 200 and
            // (3, 2) is 120, 120, 110. A piece taken from the wrong place therefore shows.
            image.setPixel(x, y, qRgb(40 * x, 60 * y, 200 - 30 * x));
        }
    }
    return image;
}

// One drawing written twice: direct calls QPainter, through makes the matching calls on the
// Painter interface. A change to one has to be made in the other as well.
struct Scene {
    const char* name;
    std::function<void(QPainter&)> direct;
    std::function<void(Painter&)> through;
};

const PaintColour kBlue = PaintRgb(0x2060d0);
const QColor kQBlue(0x20, 0x60, 0xd0);

std::vector<Scene> Scenes() {
    // Static, so that the lambdas can use it without a capture and its pixels outlive this call,
    // as the view made from it needs.
    static const QImage tiles = Tiles();
    return {
        {"integer fills, one translucent",
         [](QPainter& p) {
             p.fillRect(QRect(2, 3, 20, 10), QColor(0x90, 0x90, 0x90));
             QColor fill = kQBlue;
             fill.setAlpha(40);
             p.fillRect(QRect(10, 5, 30, 20), fill);
         },
         [](Painter& p) {
             p.FillRect({2, 3, 20, 10}, PaintRgb(0x909090));
             p.FillRect({10, 5, 30, 20}, WithAlpha(kBlue, 40));
         }},
        {"integer lines solid and dashed, a dashed outline",
         [](QPainter& p) {
             p.setPen(QColor(0x40, 0x40, 0x40));
             p.drawLine(1, 30, 60, 30);
             p.setPen(QPen(QColor(0xf0, 0x80, 0x00), 1, Qt::DashLine));
             p.drawLine(20, 0, 20, 39);
             // The adjustment gives a width of 39 and a height of 19, the numbers passed to
             // DrawRect below. A 1-wide outline reaches one pixel past the size, so it covers 40 x
             // 20 pixels.
             p.drawRect(QRect(5, 5, 40, 20).adjusted(0, 0, -1, -1));
         },
         [](Painter& p) {
             // With only a colour given, the pen has to be solid and 1 wide, as QPainter's setPen
             // makes it from a colour.
             p.SetPen({PaintRgb(0x404040)});
             p.DrawLine({1, 30}, {60, 30});
             p.SetPen({PaintRgb(0xf08000), 1, LineStyle::Dash});
             p.DrawLine({20, 0}, {20, 39});
             p.DrawRect({5, 5, 39, 19});
         }},
        {"lines at points, whole and half, thin and 1 wide",
         [](QPainter& p) {
             // Width 0 is Qt's cosmetic pen, one device pixel at either ratio, whereas the 1-wide
             // pen below covers two pixels at ratio 2. The backend must keep the two apart.
             p.setPen(QPen(kQBlue, 0));
             p.drawLine(QPointF(2, 38), QPointF(60, 2));
             p.drawLine(QPointF(3.5, 0.5), QPointF(3.5, 30.25));
             p.setPen(QPen(kQBlue, 1));
             p.drawRect(QRectF(10, 10, 30, 20).adjusted(-0.5, -0.5, 0.5, 0.5));
         },
         [](Painter& p) {
             p.SetPen({kBlue, 0});
             p.DrawLine({2, 38}, {60, 2});
             p.DrawLine({3.5, 0.5}, {3.5, 30.25});
             p.SetPen({kBlue, 1});
             // The direct rectangle grows by half a unit on each side, from 10, 10, 30, 20 to 9.5,
             // 9.5, 31, 21.
             p.DrawRect({9.5, 9.5, 31, 21});
         }},
        {"antialiased polyline, translucent; bars without a pen",
         [](QPainter& p) {
             p.setRenderHint(QPainter::Antialiasing, true);
             p.setPen(QPen(QColor(0xd0, 0x30, 0x20, 120), 0));
             p.drawPolyline(QPolygonF({{1, 1}, {20.3, 35.7}, {40, 3}, {63, 39}}));
             p.setRenderHint(QPainter::Antialiasing, false);
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(0xb8, 0xc4, 0xd8));
             p.drawRect(QRectF(QPointF(5, 20), QPointF(15, 39)));
             // Given by two corners here but by corner and size below: 15 to 24.6 is 9.6 wide, and
             // 12.4 to 39 is 26.6 high.
             p.drawRect(QRectF(QPointF(15, 12.4), QPointF(24.6, 39)));
         },
         [](Painter& p) {
             p.SetAntialiasing(true);
             p.SetPen({PaintColour{0xd0, 0x30, 0x20, 120}, 0});
             const PaintPoint line[] = {{1, 1}, {20.3, 35.7}, {40, 3}, {63, 39}};
             p.DrawPolyline(line);
             p.SetAntialiasing(false);
             p.SetPen(kNoPen);
             p.SetBrush(SolidBrush(PaintRgb(0xb8c4d8)));
             p.DrawRect({5, 20, 10, 19});
             p.DrawRect({15, 12.4, 9.6, 26.6});
         }},
        {"filled triangle, ellipses and a half pie, antialiased",
         [](QPainter& p) {
             p.setRenderHint(QPainter::Antialiasing, true);
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(0xd0, 0x30, 0x20));
             const QPointF triangle[] = {{30, 2}, {27, 8}, {33, 8}};
             p.drawPolygon(triangle, 3);
             p.setPen(QPen(QColor(0x10, 0x10, 0x10), 0));
             p.setBrush(QBrush(Qt::white));
             p.drawEllipse(QPointF(10.5, 20.25), 4, 4);
             p.setBrush(QColor(0x10, 0x10, 0x10));
             p.drawEllipse(QPointF(25, 20), 4, 4);
             // QPainter counts angles in sixteenths of a degree, DrawPie in whole degrees. From
             // 90, the top, 180 degrees counterclockwise fill the left half.
             p.drawPie(QRectF(40, 16, 8, 8), 90 * 16, 180 * 16);
         },
         [](Painter& p) {
             p.SetAntialiasing(true);
             p.SetPen(kNoPen);
             p.SetBrush(SolidBrush(PaintRgb(0xd03020)));
             const PaintPoint triangle[] = {{30, 2}, {27, 8}, {33, 8}};
             p.DrawPolygon(triangle);
             p.SetPen({PaintRgb(0x101010), 0});
             p.SetBrush(SolidBrush(PaintRgb(0xffffff)));
             p.DrawEllipse({10.5, 20.25}, 4, 4);
             p.SetBrush(SolidBrush(PaintRgb(0x101010)));
             p.DrawEllipse({25, 20}, 4, 4);
             p.DrawPie({40, 16, 8, 8}, 90, 180);
         }},
        {"image stretched, and a piece of it, under a clip restored after",
         [](QPainter& p) {
             p.drawImage(QRectF(1, 1, 30.5, 17), tiles);
             p.save();
             p.setClipRect(QRect(32, 0, 20, 30));
             // The piece is cut out first, so smoothing could not mix in neighbouring pixels. The
             // backend gets the whole view with a source rectangle and must give the same result.
             p.drawImage(QRectF(28, 2.5, 24, 30), tiles.copy(QRect(1, 1, 2, 2)));
             p.restore();
             p.fillRect(QRect(50, 30, 10, 5), Qt::black);
         },
         [](Painter& p) {
             const PaintImageView view = ViewOf(tiles);
             p.DrawImage({1, 1, 30.5, 17}, view, view.Whole());
             p.Save();
             p.ClipRect({32, 0, 20, 30});
             p.DrawImage({28, 2.5, 24, 30}, view, {1, 1, 2, 2});
             p.Restore();
             // The clip covers y 0 to 29 and this bar y 30 to 34, so it appears only if Restore
             // has lifted the clip.
             p.FillRect({50, 30, 10, 5}, PaintRgb(0));
         }},
        {"text aligned in boxes, at a baseline, elided",
         [](QPainter& p) {
             const QFontMetrics metrics(p.font());
             p.setPen(QColor(0x30, 0x30, 0x30));
             p.drawText(QRect(0, 2, 40, metrics.height()), Qt::AlignRight | Qt::AlignVCenter,
                        QStringLiteral("3.57"));
             // A fractional box, unlike the whole one above, so rounding it to whole units on the
             // way could move the text.
             p.drawText(QRectF(0.5, 14, 60, 12), Qt::AlignHCenter | Qt::AlignBottom,
                        QString(QChar(0x03bb)));
             p.drawText(3, 38, QStringLiteral("r"));
             p.drawText(QRect(20, 26, 44, 14), Qt::AlignLeft | Qt::AlignTop,
                        metrics.elidedText(QStringLiteral("computing..."), Qt::ElideRight, 30));
         },
         [](Painter& p) {
             p.SetPen({PaintRgb(0x303030)});
             p.DrawTextIn({0, 2, 40, static_cast<double>(p.TextHeight())},
                          {HAlign::Right, VAlign::Middle}, "3.57");
             p.DrawTextIn({0.5, 14, 60, 12}, {HAlign::Centre, VAlign::Bottom}, "\u03bb");
             p.DrawTextAt({3, 38}, "r");
             // The empty alignment has to mean left and top, as the direct call spells out.
             p.DrawTextIn({20, 26, 44, 14}, {}, p.ElidedText("computing...", 30));
         }},
    };
}

}  // namespace

TEST(QtPainterBackend, DrawsAsTheSameCallsOnTheQPainter) {
    for (const qreal ratio : {1.0, 2.0}) {
        for (const Scene& scene : Scenes()) {
            QImage direct = Canvas(ratio);
            {
                // The inner block ends the painter before the image is compared; in the one below,
                // the backend is also destroyed before the painter it draws with.
                QPainter painter(&direct);
                scene.direct(painter);
            }
            QImage through = Canvas(ratio);
            {
                QPainter painter(&through);
                QtPainter backend(painter, QFontMetrics(painter.font()));
                scene.through(backend);
            }
            EXPECT_EQ(direct, through) << scene.name << " at ratio " << ratio;
            // The scene draws something: a blank pair proves nothing.
            EXPECT_NE(direct, Canvas(ratio)) << scene.name;
        }
    }
}

// A list recorded with the backend's metrics and replayed later draws what
// the backend drew at once: the page's path, checked on the desktop.
TEST(QtPainterBackend, ReplayedListDrawsAsTheCallsDid) {
    QImage direct = Canvas(1);
    QImage replayed = Canvas(1);
    QPainter painter(&direct);
    QtPainter backend(painter);
    // The recorder takes its text metrics from the backend, so measured boxes and elided texts
    // come out as in the direct drawing.
    RecordingPainter recorder(backend);
    // All scenes share one canvas and painter, so pens, brushes and hints left by one carry over
    // to the next, and the replay must carry them too. The point arrays inside the scenes are gone
    // before Replay runs, so the list has to hold its own copy of the points.
    for (const Scene& scene : Scenes()) {
        scene.through(backend);
        scene.through(recorder);
    }
    // Ended before the replay, so whatever appears on the second image comes from the list and its
    // own backend.
    painter.end();
    QPainter later(&replayed);
    QtPainter laterBackend(later);
    Replay(recorder.List(), laterBackend);
    later.end();
    EXPECT_EQ(direct, replayed);
}

TEST(QtPainterBackend, MetricsAreTheFontsAndPagesAreNoPixelDevice) {
    QImage image = Canvas(1);
    QPainter painter(&image);
    const QFontMetrics metrics(painter.font());
    const QtPainter backend(painter, metrics);
    // The Greek letter takes more than one byte in UTF-8, so the backend has to decode the string
    // before measuring it.
    EXPECT_EQ(backend.TextWidth("\u03bb = 0.25"), metrics.horizontalAdvance(u"\u03bb = 0.25"_qs));
    EXPECT_EQ(backend.TextHeight(), metrics.height());
    EXPECT_EQ(backend.TextAscent(), metrics.ascent());
    const std::string elided = backend.ElidedText("r = 3.5699456 \u03bb = 0.000", 40);
    EXPECT_EQ(QString::fromStdString(elided),
              metrics.elidedText(u"r = 3.5699456 \u03bb = 0.000"_qs, Qt::ElideRight, 40));
    EXPECT_TRUE(backend.PixelDevice());

    QPicture picture;
    QPainter onPage(&picture);
    EXPECT_FALSE(QtPainter(onPage).PixelDevice());
}

TEST(QtPainterBackend, ViewsImagesOfThe32BitFormatsOnly) {
    const QImage tiles = Tiles();
    const PaintImageView view = ViewOf(tiles);
    // The view points into the image's own memory instead of copying it, so the image must outlive
    // the view. constBits keeps the address, whereas bits could detach the image from shared data.
    EXPECT_EQ(view.pixels, reinterpret_cast<const std::uint32_t*>(tiles.constBits()));
    EXPECT_EQ(view.width, 4);
    // The stride counts pixels, not bytes: a row of 4 pixels takes 16 bytes.
    EXPECT_EQ(view.stride, 4);
    EXPECT_TRUE(view.opaque);
    // The same pixels in a format with an alpha channel are not reported as opaque, even though
    // each of them is.
    EXPECT_FALSE(ViewOf(tiles.convertToFormat(QImage::Format_ARGB32)).opaque);
    // Any format without 32-bit pixels, like a null image, gives an empty view rather than a
    // converted copy.
    EXPECT_TRUE(ViewOf(tiles.convertToFormat(QImage::Format_Grayscale8)).Empty());
    EXPECT_TRUE(ViewOf(QImage()).Empty());
}

}  // namespace tarvel
