// The orbit window as a figure: recorded when asked for, so that nothing after
// changes it, and without what only the screen shows (the rubber band, the
// mouse's readout, "computing...", the hint); its line names the view.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTest>
#include <functional>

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

}  // namespace
}  // namespace tarvel
