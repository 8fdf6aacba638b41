/*
 * Runs an orbit window against a link that only records calls, so tests can drive it with input
 * events and check what it asked for. SetUp sizes the window from the wanted diagram size and
 * waits for the first diagram, so test bodies start idle. Input that changes the view starts a new
 * computation; wait for it before reading drawn results.
 */
#pragma once
// The orbit window as its tests open it: a fake dialog link, a window of a
// known diagram size, shown and with its first diagram drawn, and the mouse,
// wheel and keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <memory>
#include <string>
#include <vector>

#include "orbit_link.h"
#include "orbit_window.h"
#include "spin_until.h"

namespace tarvel {

class FakeLink : public OrbitDiagramLink {
  public:
    double X0() const override { return x0; }
    void SetR(double r) override { rs.push_back(r); }
    void RunPlanePlot() override { ++planeRuns; }
    void SweepR(double r) override { sweeps.push_back(r); }

    double x0 = 0.9;
    std::vector<double> rs;
    std::vector<double> sweeps;
    int planeRuns = 0;
};

// At the opening view, r from 2.5 to 4, each of the 600 columns spans 0.0025, so column 400 starts
// at r = 3.5.
inline constexpr int kWidth = 600;
inline constexpr int kHeight = 300;

inline void ExpectView(const OrbitView& view, double rMin, double rMax, double xMin, double xMax) {
    EXPECT_DOUBLE_EQ(view.rMin, rMin);
    EXPECT_DOUBLE_EQ(view.rMax, rMax);
    EXPECT_DOUBLE_EQ(view.xMin, xMin);
    EXPECT_DOUBLE_EQ(view.xMax, xMax);
}

inline QSize WindowSizeFor(int diagramWidth, int diagramHeight) {
    return {diagramWidth + OrbitWindow::kLeftMargin + OrbitWindow::kRightMargin,
            diagramHeight + OrbitWindow::kTopMargin + OrbitWindow::kStripGap +
                OrbitWindow::kStripHeight + OrbitWindow::kTickLabelHeight +
                OrbitWindow::kStatusHeight};
}

class OrbitWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window = std::make_unique<OrbitWindow>(link);
        window->resize(WindowSizeFor(kWidth, kHeight));
        window->show();
        ASSERT_TRUE(WaitForDiagram());
        ASSERT_EQ(window->DiagramRect().size(), QSize(kWidth, kHeight));
    }

    // Idle alone is not enough at the start, when nothing is drawn yet; later the old diagram
    // stays in Drawn() while the next is computed, so IsComputing() decides.
    bool WaitForDiagram() {
        return SpinUntil([this] { return !window->IsComputing() && window->Drawn(); });
    }
    QPoint At(int column, int row = kHeight / 2) const {
        return window->DiagramRect().topLeft() + QPoint(column, row);
    }
    // Follows the current view, so the same r gives another column after a zoom; assumes the
    // diagram is still kWidth wide.
    int ColumnOfR(double r) const { return OrbitColumnOf(window->View(), kWidth, r); }
    void Drag(QPoint from, QPoint to) {
        QTest::mousePress(window.get(), Qt::LeftButton, {}, from);
        QTest::mouseMove(window.get(), to);
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, to);
    }
    // sendEvent delivers before it returns, so the event can live on the stack.
    void Wheel(QPoint point, int angle) {
        QWheelEvent wheel(point, window->mapToGlobal(point), QPoint(), QPoint(0, angle),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(window.get(), &wheel);
    }
    void Key(Qt::Key key, int times = 1) {
        for (int i = 0; i < times; ++i) {
            QTest::keyClick(window.get(), key);
        }
    }
    std::string Status() const { return window->StatusText().toStdString(); }

    // Declared before the window, so it is destroyed after the window that was given it.
    FakeLink link;
    std::unique_ptr<OrbitWindow> window;
};

}  // namespace tarvel
