// The orbit diagram's status line beside the map's combo box: the text as
// painted ends left of the combo at every width, and at the size the window
// opens at the hint is painted whole.
#include <QComboBox>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "figure_render.h"
#include "map_chooser.h"
#include "orbit_window_fixture.h"

namespace tarvel {
namespace {

// The rightmost column of the status line (the window painted without its
// children) that holds a pixel darker than the line's background: the end of
// the text as painted, however the combo might cover it on the screen.
int PaintedTextEnd(OrbitWindow& window) {
    QImage image(window.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        window.render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    }
    const int top = window.height() - OrbitWindow::kStatusHeight;
    int end = -1;
    for (int y = top; y < window.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 160) {
                end = std::max(end, x);
            }
        }
    }
    return end;
}

// While the first diagram is computed and once it is drawn, at the size the
// window opens at, at its width on a 1600-pixel screen (53 %) and narrower.
struct LayoutRow {
    const char* name;
    int windowWidth;
    bool computing;
    bool hintWhole;
};

class OrbitWindowStatusLayoutTest : public ::testing::TestWithParam<LayoutRow> {};

TEST_P(OrbitWindowStatusLayoutTest, TheStatusTextEndsLeftOfTheMapsComboBox) {
    const LayoutRow& row = GetParam();
    FakeLink link;
    OrbitWindow window(link);
    window.resize(row.windowWidth, WindowSizeFor(OrbitWindow::kDefaultDiagramWidth,
                                                 OrbitWindow::kDefaultDiagramHeight)
                                       .height());
    window.show();
    if (!row.computing) {
        ASSERT_TRUE(SpinUntil([&] { return !window.IsComputing() && window.Drawn(); }));
    }
    ASSERT_EQ(window.IsComputing(), row.computing);
    const QString status = window.StatusText();
    ASSERT_TRUE(status.endsWith(QStringLiteral("F1: keys and mouse"))) << status.toStdString();

    const QRect combo =
        window.Chooser()->Combo()->geometry().translated(window.Chooser()->geometry().topLeft());
    const int end = PaintedTextEnd(window);
    ASSERT_GE(end, 0) << "no status text painted";
    EXPECT_LT(end, combo.left()) << "the combo covers the status text";
    if (row.hintWhole) {
        // The text unelided: it reaches as far as its whole width does.
        const QFontMetrics metrics(FigureTextFont(window));
        EXPECT_GE(end + 3, metrics.horizontalAdvance(status)) << "the hint is cut";
    }
}

const int kOpeningWidth = WindowSizeFor(OrbitWindow::kDefaultDiagramWidth, 0).width();

const LayoutRow kLayoutRows[] = {
    {"openingSizeComputing", kOpeningWidth, true, true},
    {"openingSizeDrawn", kOpeningWidth, false, true},
    {"screen1600PixelsWideDrawn", 848, false, true},
    {"narrowDrawn", WindowSizeFor(360, 0).width(), false, false},
};

INSTANTIATE_TEST_SUITE_P(Widths, OrbitWindowStatusLayoutTest, ::testing::ValuesIn(kLayoutRows),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tarvel
