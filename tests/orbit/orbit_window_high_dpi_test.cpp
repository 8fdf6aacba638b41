// The orbit window on high-DPI screens: the diagram and the strip computed and
// drawn at device pixels, so a branch is one device pixel tall, while what the
// user reads and does stays in logical pixels. Runs on the offscreen
// platform's screens of high_dpi_screens.json (ratios 2 and 1.5), which CTest
// hands to this program.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "orbit_device_request.h"
#include "orbit_picture.h"
#include "orbit_window.h"
#include "orbit_window_fixture.h"
#include "spin_until.h"

namespace tarvel {
namespace {

QScreen* ScreenOfRatio(double ratio) {
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->devicePixelRatio() == ratio) {
            return screen;
        }
    }
    return nullptr;
}

bool StartsWith(const std::string& text, const std::string& start) {
    return text.rfind(start, 0) == 0;
}

// The heights of the runs of dark pixels down one device column.
std::vector<int> DarkRuns(const QImage& picture, int x, int top, int bottom) {
    std::vector<int> runs;
    bool inRun = false;
    for (int y = top; y < bottom; ++y) {
        const bool dark = qGray(picture.pixel(x, y)) < 128;
        if (dark && !inRun) {
            runs.push_back(0);
        }
        if (dark) {
            ++runs.back();
        }
        inRun = dark;
    }
    return runs;
}

class HighDpiOrbitWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(ScreenOfRatio(2), nullptr) << "needs the screens of high_dpi_screens.json";
        ASSERT_NE(ScreenOfRatio(1.5), nullptr) << "needs the screens of high_dpi_screens.json";
        window = std::make_unique<OrbitWindow>(link);
        MoveTo(2, WindowSizeFor(kWidth, kHeight));
        window->show();
        ASSERT_TRUE(WaitForDiagram());
        ASSERT_EQ(window->devicePixelRatioF(), 2.0);
        ASSERT_EQ(window->DiagramRect().size(), QSize(kWidth, kHeight));
    }

    void MoveTo(double ratio, QSize size) {
        QScreen* screen = ScreenOfRatio(ratio);
        window->setScreen(screen);
        window->move(screen->geometry().topLeft() + QPoint(40, 40));
        window->resize(size);
    }
    bool WaitForDiagram() {
        return SpinUntil([this] { return !window->IsComputing() && window->DrawnIsCurrent(); });
    }
    QPoint At(int column, int row = kHeight / 2) const {
        return window->DiagramRect().topLeft() + QPoint(column, row);
    }
    std::string Status() const { return window->StatusText().toStdString(); }

    // Every device column of the diagram for r in [rFrom, rTo] in the
    // window's picture: the heights of its dark runs.
    std::vector<std::vector<int>> BranchRuns(double rFrom, double rTo) const {
        const double ratio = window->devicePixelRatioF();
        const QImage picture = window->grab().toImage();
        EXPECT_EQ(picture.size(), window->size() * ratio);
        const QRect area = window->DiagramRect();
        const int top = static_cast<int>(std::ceil(area.top() * ratio));
        const int bottom = static_cast<int>((area.bottom() + 1) * ratio);
        const int width = window->Drawn()->request.width;
        const int left = static_cast<int>(std::ceil(area.left() * ratio));
        std::vector<std::vector<int>> columns;
        for (int column = OrbitColumnOf(window->View(), width, rFrom);
             column <= OrbitColumnOf(window->View(), width, rTo); ++column) {
            columns.push_back(DarkRuns(picture, left + column, top, bottom));
        }
        return columns;
    }

    // The diagram's device pixels on screen are the drawn image's, one to
    // one (where the ratio puts the diagram's edges on device pixels).
    void ExpectDrawnOneToOne() const {
        const double ratio = window->devicePixelRatioF();
        const QRect area = window->DiagramRect();
        const QImage drawn = window->Drawn()->density.convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(drawn.size(), area.size() * ratio);
        const QPoint topLeft = (QPointF(area.topLeft()) * ratio).toPoint();
        const QImage shown = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int differing = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                differing += shown.pixel(topLeft + QPoint(x, y)) != drawn.pixel(x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(differing, 0);
    }

    FakeLink link;
    std::unique_ptr<OrbitWindow> window;
};

// The fixed point's branch in every device column, one device pixel tall; two
// where the fixed point lies on the edge between two rows and its values
// fall on either side. A diagram of logical pixels scaled up is two tall
// throughout.
void ExpectSharpBranch(const std::vector<std::vector<int>>& columns) {
    std::size_t onePixel = 0;
    for (std::size_t column = 0; column < columns.size(); ++column) {
        ASSERT_EQ(columns[column].size(), 1u) << "device column " << column;
        EXPECT_LE(columns[column][0], 2) << "device column " << column;
        onePixel += columns[column][0] == 1 ? 1 : 0;
    }
    EXPECT_GE(onePixel, columns.size() * 9 / 10);
}

TEST_F(HighDpiOrbitWindow, ComputesAndDrawsAtDevicePixels) {
    const OrbitWindow::DrawnDiagram& drawn = *window->Drawn();
    EXPECT_EQ(drawn.request.width, 1200);
    EXPECT_EQ(drawn.request.height, 600);
    EXPECT_EQ(drawn.lyapunov.size(), 1200u);
    EXPECT_EQ(drawn.density.size(), QSize(1200, 600));
    EXPECT_EQ(drawn.strip.size(), QSize(1200, 2 * OrbitWindow::kStripHeight));

    ExpectDrawnOneToOne();
    const std::vector<std::vector<int>> runs = BranchRuns(2.7, 2.9);
    EXPECT_GE(runs.size(), 160u);
    ExpectSharpBranch(runs);
}

TEST_F(HighDpiOrbitWindow, WhatTheUserReadsAndDoesStaysLogical) {
    EXPECT_EQ(window->windowTitle(), "Orbit Diagram: r from 2.5 to 4");
    EXPECT_EQ(window->accessibleDescription(),
              "Orbit diagram, r from 2.5 to 4, x from 0 to 1, 1000 + 1000 iterations");
    EXPECT_EQ(window->FigureLine(),
              "r from 2.5 to 4   x from 0 to 1   x(0) = 0.9   1000 + 1000 iterations");

    // Logical column 400 holds r = 3.5; its readout is the device column that
    // holds 3.5 (800, not 400, where r is 3.0).
    QTest::mouseMove(window.get(), At(400, 150));
    EXPECT_TRUE(StartsWith(Status(), "r = 3.5   x = 0.5   period 4   \u03bb = -0.")) << Status();
    QTest::mouseMove(window.get(),
                     window->StripRect().topLeft() + QPoint(280, OrbitWindow::kStripHeight / 2));
    EXPECT_TRUE(StartsWith(Status(), "r = 3.2   period 2   \u03bb = -0.")) << Status();

    // A drag zooms to its logical rectangle; a click writes the shortest r
    // of its logical column.
    QTest::mousePress(window.get(), Qt::LeftButton, {}, At(100, 50));
    QTest::mouseMove(window.get(), At(300, 250));
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, At(300, 250));
    ExpectView(window->View(), 2.75, 3.25, 1.0 / 6, 5.0 / 6);
    EXPECT_EQ(window->windowTitle(), "Orbit Diagram: r from 2.75 to 3.25");
    ASSERT_TRUE(WaitForDiagram());
    EXPECT_EQ(window->Drawn()->request.width, 1200);
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, At(123));
    EXPECT_EQ(link.rs, std::vector<double>{2.853});
}

TEST_F(HighDpiOrbitWindow, AtTheLogicalPrecisionLimitTheDiagramIsStillComputed) {
    std::optional<OrbitView> previous;
    for (int i = 0; i < 40 && previous != window->View(); ++i) {
        previous = window->View();
        QTest::mousePress(window.get(), Qt::LeftButton, {}, At(298, 0));
        QTest::mouseMove(window.get(), At(302, 1));
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, At(302, 1));
    }
    ASSERT_TRUE(IsOrbitRAtPrecisionLimit(window->View(), kWidth));
    ASSERT_TRUE(WaitForDiagram());
    const OrbitRequest& request = window->Drawn()->request;
    EXPECT_GE(request.width, kWidth);
    EXPECT_LE(request.width, 2 * kWidth);
    EXPECT_EQ(request.height, 2 * kHeight);
    EXPECT_TRUE(IsValidOrbitRequest(request));
    QTest::mouseMove(window.get(), At(301));
    EXPECT_NE(Status().find("\u03bb = "), std::string::npos) << Status();
}

TEST_F(HighDpiOrbitWindow, AFractionalRatioLeavesNoGaps) {
    // Moved to the other screen, the window computes for its ratio.
    MoveTo(1.5, window->size());
    ASSERT_EQ(window->devicePixelRatioF(), 1.5);
    ASSERT_TRUE(WaitForDiagram());
    EXPECT_EQ(window->Drawn()->request.width, 900);
    EXPECT_EQ(window->Drawn()->request.height, 450);
    EXPECT_EQ(window->Drawn()->strip.height(), 108);
    ExpectDrawnOneToOne();
    ExpectSharpBranch(BranchRuns(2.7, 2.9));

    // Odd sizes put the diagram's edges between device pixels: 601 x 301
    // logical pixels are 902 x 452 device pixels, each column still drawn.
    window->resize(WindowSizeFor(601, 301));
    ASSERT_TRUE(WaitForDiagram());
    EXPECT_EQ(window->Drawn()->request.width, 902);
    EXPECT_EQ(window->Drawn()->request.height, 452);
    const std::vector<std::vector<int>> runs = BranchRuns(2.7, 2.9);
    EXPECT_GT(runs.size(), 100u);
    ExpectSharpBranch(runs);
}

}  // namespace
}  // namespace tarvel
