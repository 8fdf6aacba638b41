// The orbit window as a figure: recorded when asked for, so that nothing after
// changes it, and without what only the screen shows (the rubber band, the
// mouse's readout, "computing...", the hint); its line names the view.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTest>
#include <functional>
#include <vector>

#include "figure_render.h"
#include "orbit_picture.h"
#include "orbit_window.h"
#include "orbit_window_fixture.h"

namespace tarvel {
namespace {

QImage Render(const std::function<void(QPainter&)>& figure, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    figure(painter);
    return image;
}

TEST_F(OrbitWindowTest, AFigureIsTheWindowAsItWasWhenRecordedWithoutScreenOnlyParts) {
    EXPECT_EQ(window->FigureLine().toStdString(),
              "r from 2.5 to 4   x from 0 to 1   x(0) = 0.9   1000 + 1000 iterations");
    const QSize size = window->size();
    const QImage still = Render(window->RecordFigure(), size);

    // A drag under way, the mouse's readout in the status line.
    QTest::mousePress(window.get(), Qt::LeftButton, {}, At(100, 50));
    QTest::mouseMove(window.get(), At(300, 200));
    ASSERT_NE(Status().find("r = "), std::string::npos);
    const auto recorded = window->RecordFigure();
    EXPECT_EQ(Render(recorded, size), still);

    // Later changes leave the recorded figure as it was: a computation under
    // way, then its diagram in, then another size.
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, At(100, 50));
    Key(Qt::Key_Plus);
    ASSERT_TRUE(window->IsComputing());
    EXPECT_EQ(Render(recorded, size), still);
    ASSERT_TRUE(WaitForDiagram());
    window->resize(WindowSizeFor(kWidth / 2, kHeight / 2));
    EXPECT_EQ(Render(recorded, size), still);
}

// The stand-in's source in whole pixels, each piece where its share of the
// target is: a source ending inside a pixel stretches that pixel.
TEST(OrbitPreviewPieces, CoverTheSourceExactlyInWholePixels) {
    struct Row {
        const char* name;
        OrbitPreview preview;
        std::vector<OrbitPreviewPiece> pieces;
    };
    const auto piece = [](QRect source, QRectF target) {
        return OrbitPreviewPiece{source, target};
    };
    const Row rows[] = {
        {"part pixels at three edges: x 0.5 to 3.5 twice as wide, x 1.25 to 3 four times as tall",
         {QRectF(QPointF(0.5, 1.25), QPointF(3.5, 3)), QRectF(QPointF(10, 20), QPointF(16, 27))},
         {piece(QRect(0, 1, 1, 1), QRectF(10, 20, 1, 3)),
          piece(QRect(1, 1, 2, 1), QRectF(11, 20, 4, 3)),
          piece(QRect(3, 1, 1, 1), QRectF(15, 20, 1, 3)),
          piece(QRect(0, 2, 1, 1), QRectF(10, 23, 1, 4)),
          piece(QRect(1, 2, 2, 1), QRectF(11, 23, 4, 4)),
          piece(QRect(3, 2, 1, 1), QRectF(15, 23, 1, 4))}},
        {"inside one pixel",
         {QRectF(QPointF(2.25, 0.5), QPointF(2.75, 0.75)), QRectF(0, 0, 8, 4)},
         {piece(QRect(2, 0, 1, 1), QRectF(0, 0, 8, 4))}},
        {"a rounding off whole pixels",
         {QRectF(QPointF(100 - 1e-9, 50), QPointF(300, 250 + 1e-9)), QRectF(0, 0, 400, 400)},
         {piece(QRect(100, 50, 200, 200), QRectF(0, 0, 400, 400))}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<OrbitPreviewPiece> pieces = OrbitPreviewPieces(row.preview);
        ASSERT_EQ(pieces.size(), row.pieces.size());
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i].source, row.pieces[i].source) << i;
            EXPECT_EQ(pieces[i].target, row.pieces[i].target) << i;
        }
    }
}

// The sizes of the pictures an SVG file embeds.
std::vector<QSize> EmbeddedImageSizes(const QByteArray& svg) {
    std::vector<QSize> sizes;
    static const QRegularExpression embedded(QStringLiteral("base64,([^\"]*)\""));
    auto match = embedded.globalMatch(QString::fromUtf8(svg));
    while (match.hasNext()) {
        const QByteArray png = QByteArray::fromBase64(match.next().captured(1).toLatin1());
        sizes.push_back(QImage::fromData(png).size());
    }
    return sizes;
}

TEST_F(OrbitWindowTest, AVectorFigureOfTheStandInHoldsOnlyItsPart) {
    // Zoomed into columns 100 to 300 and rows 50 to 250: until the new
    // diagram is in, that part of the old one stands in, stretched.
    Drag(At(100, 50), At(300, 250));
    ASSERT_TRUE(window->IsComputing());
    FigureSource source;
    source.width = window->width();
    source.height = window->height();
    source.paint = window->RecordFigure();
    const std::vector<QSize> sizes = EmbeddedImageSizes(FigureBytes(source, FigureType::Svg).bytes);
    EXPECT_EQ(sizes, (std::vector<QSize>{QSize(200, 200), QSize(200, OrbitWindow::kStripHeight)}));
}

}  // namespace
}  // namespace tarvel
