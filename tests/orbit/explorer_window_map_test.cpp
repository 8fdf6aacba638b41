// The explorer of the current map: the combo box and M choose it, the caption
// names it, its frame is the map's, and Enter writes nothing into the dialog
// while the map is not the logistic map.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "current_map.h"
#include "explorer_link.h"
#include "explorer_window.h"
#include "figure_render.h"
#include "map_chooser.h"
#include "spin_until.h"

namespace tarvel {
namespace {

class MapLink : public ExplorerLink {
  public:
    ExplorerValues DialogValues() override { return values; }
    void SetValues(double r, double x0) override { written.emplace_back(r, x0); }
    CurrentMap& Map() override { return current; }
    CurrentMap current;
    ExplorerValues values{0.8, 0.3};
    std::vector<std::pair<double, double>> written;
};

class ExplorerWindowMapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window = std::make_unique<ExplorerWindow>(link);
        window->resize(900, 600);
        window->show();
        ASSERT_TRUE(WaitForFrameOf(MapKind::Logistic));
    }
    bool WaitForFrameOf(MapKind kind) {
        return SpinUntil([&] {
            const ExplorerFrame* frame = window->ShownFrame();
            return frame && frame->request.state == window->State() &&
                   frame->request.map.Kind() == kind;
        });
    }
    std::string Caption() const { return window->windowTitle().toStdString(); }

    MapLink link;
    std::unique_ptr<ExplorerWindow> window;
};

TEST_F(ExplorerWindowMapTest, TheChosenMapIsDrawnNamedAndKeptFromTheDialog) {
    emit window->Chooser()->Combo()->activated(static_cast<int>(MapChoice::Sine));
    ASSERT_TRUE(WaitForFrameOf(MapKind::Sine));
    // 0.8 lies in the sine map's range (0 to 1) and stays.
    EXPECT_EQ(Caption(), "Explorer, sine map: r = 0.8, x(0) = 0.3");
    // At r = 0.8 the sine map settles on a 2-cycle.
    EXPECT_EQ(window->ShownFrame()->period, 2);

    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_TRUE(link.written.empty());
    EXPECT_EQ(window->StatusText().toStdString().rfind(
                  "The dialog runs the logistic map: nothing written into it", 0),
              0u)
        << window->StatusText().toStdString();

    // Shift+M goes back to the logistic map, whose Enter writes again.
    QTest::keyClick(window.get(), Qt::Key_M, Qt::ShiftModifier);
    ASSERT_TRUE(WaitForFrameOf(MapKind::Logistic));
    EXPECT_EQ(Caption(), "Explorer: r = 0.8, x(0) = 0.3");
    QTest::keyClick(window.get(), Qt::Key_Return);
    ASSERT_EQ(link.written.size(), 1u);
    EXPECT_EQ(link.written[0], std::make_pair(0.8, 0.3));
}

TEST_F(ExplorerWindowMapTest, AnROutsideTheNewMapsRangeGoesToTheSamePlaceInIt) {
    // The logistic map's 3.8, 95 % of its range, is the sine map's 0.95.
    window->SetR(3.8);
    emit window->Chooser()->Combo()->activated(static_cast<int>(MapChoice::Sine));
    ASSERT_TRUE(WaitForFrameOf(MapKind::Sine));
    EXPECT_EQ(window->State().r, 0.95);
    EXPECT_FALSE(window->ShownFrame()->escapeStep.has_value());
    // Home takes the dialog's r the same way when it lies outside.
    link.values = {3.6, 0.3};
    QTest::keyClick(window.get(), Qt::Key_Home);
    EXPECT_EQ(window->State().r, 0.9);
}

// The rightmost column of the status line (the window painted without its
// children) darker than the line's background: where the text ends as
// painted, however the combo box might cover it on the screen.
int PaintedStatusEnd(ExplorerWindow& window, const QRect& status) {
    QImage image(window.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        window.render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    }
    int end = -1;
    for (int y = status.top(); y <= status.bottom(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 160) {
                end = std::max(end, x);
            }
        }
    }
    return end;
}

// A long status line (the note that Enter wrote nothing, then the reading)
// ends left of the map's combo box, at the window's usual width and a narrow
// one; a short one is painted whole.
TEST_F(ExplorerWindowMapTest, TheStatusTextEndsLeftOfTheMapsComboBox) {
    const auto comboLeft = [&] {
        return window->Chooser()->geometry().left() + window->Chooser()->Combo()->geometry().left();
    };
    const QRect status(0, window->height() - 24, window->width(), 24);
    const int shortEnd = PaintedStatusEnd(*window, status);
    const QFontMetrics metrics(FigureTextFont(*window));
    EXPECT_GE(shortEnd + 3, 6 + metrics.horizontalAdvance(window->StatusText()))
        << "a status line that fits is cut";

    emit window->Chooser()->Combo()->activated(static_cast<int>(MapChoice::Sine));
    ASSERT_TRUE(WaitForFrameOf(MapKind::Sine));
    QTest::keyClick(window.get(), Qt::Key_Return);
    for (const int width : {900, 520}) {
        window->resize(width, 600);
        ASSERT_TRUE(WaitForFrameOf(MapKind::Sine));
        ASSERT_GT(metrics.horizontalAdvance(window->StatusText()), comboLeft())
            << "the status line is not long enough to show anything at width " << width;
        const int end = PaintedStatusEnd(*window, QRect(0, window->height() - 24, width, 24));
        EXPECT_LT(end, comboLeft()) << "the combo covers the status text at width " << width;
    }
}

}  // namespace
}  // namespace tarvel
