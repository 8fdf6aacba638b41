// The orbit diagram from the main dialog: its menu item and key, one window at
// a time, and clicks in the diagram that write r and run the plane plot.
#include <QAction>
#include <QMenu>
#include <string>

#include "dialog_fixture.h"
#include "orbit_window.h"
#include "spin_until.h"

namespace tarvel {

namespace {

// Counts hidden windows as well, so a second window that was made and then closed would still be
// found.
int OrbitWindowCount() {
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        count += dynamic_cast<OrbitWindow*>(widget) != nullptr ? 1 : 0;
    }
    return count;
}

class OrbitDialogTest : public DialogTest {
  protected:
    void PressCtrlD() {
        dlg->show();
        dlg->activateWindow();
        // The key is sent only once the dialog is active, since a window's shortcut does not fire
        // in an inactive one.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        QTest::keyClick(dlg.get(), Qt::Key_D, Qt::ControlModifier);
    }
    OrbitWindow* OpenOrbitWindow() {
        dlg->OnOrbitDiagram();
        OrbitWindow* window = dlg->m_pOrbitWindow.get();
        // Waits for a finished drawing, because the tests read Drawn()->request straight away.
        EXPECT_TRUE(SpinUntil([&] { return !window->IsComputing() && window->Drawn(); }));
        return window;
    }
    // Maps r to its column in the current view, so the point is out of date once the window is
    // resized or the view changes.
    QPoint AtR(OrbitWindow& window, double r) {
        const QRect area = window.DiagramRect();
        return area.topLeft() + QPoint(OrbitColumnOf(window.View(), area.width(), r), 20);
    }
};

TEST_F(DialogTest, OrbitDiagramExplorerAndUniversalityItemsComeBeforeTheSeparatorAndAbout) {
    const QList<QAction*> actions = dlg->SystemMenu()->actions();
    // Keeps the index size() - 5 below from running under zero. Tests that trigger an item by its
    // distance from the end rely on the order checked here.
    ASSERT_GE(actions.size(), 5);
    EXPECT_EQ(actions[actions.size() - 5]->text(), "&Orbit Diagram...\tCtrl+D");
    EXPECT_EQ(actions[actions.size() - 4]->text(), "&Explorer...\tCtrl+E");
    EXPECT_EQ(actions[actions.size() - 3]->text(), "&Universality...\tCtrl+U");
    EXPECT_TRUE(actions[actions.size() - 2]->isSeparator());
    EXPECT_EQ(actions.back()->text(), "&About tarvel...");
}

TEST_F(OrbitDialogTest, CtrlDOpensOneWindowAndThenRaisesIt) {
    PressCtrlD();
    ASSERT_NE(dlg->m_pOrbitWindow, nullptr);
    OrbitWindow* first = dlg->m_pOrbitWindow.get();
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->windowTitle(), "Orbit Diagram: r from 2.5 to 4");
    EXPECT_EQ(first->parentWidget(), nullptr);

    // The closed window is kept by the dialog, so the second Ctrl+D must bring back the same
    // object.
    first->close();
    PressCtrlD();
    EXPECT_EQ(dlg->m_pOrbitWindow.get(), first);
    EXPECT_TRUE(first->isVisible());
    dlg->SystemMenu()->actions()[dlg->SystemMenu()->actions().size() - 5]->trigger();
    EXPECT_EQ(dlg->m_pOrbitWindow.get(), first);
    EXPECT_EQ(OrbitWindowCount(), 1);
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(OrbitDialogTest, TheDiagramStartsFromTheDialogsX0AndMarksTheLastRun) {
    Type(IDC_X0, "0.3");
    Type(IDC_R, "3.2");
    Click(IDC_RUN_WAVE);
    Type(IDC_R, "3.7");  // typed, not run
    OrbitWindow* window = OpenOrbitWindow();
    EXPECT_EQ(window->Drawn()->request.x0, 0.3);
    // The marker stands at the r of the wave run, not at the 3.7 now in the box.
    EXPECT_EQ(window->MarkerR(), 3.2);
    Type(IDC_R, "3.5");
    Click(IDC_RUN_VALUES);
    EXPECT_EQ(window->MarkerR(), 3.5);
}

TEST_F(OrbitDialogTest, ARunWithAnotherX0ComputesTheDiagramFromIt) {
    OrbitWindow* window = OpenOrbitWindow();
    ASSERT_EQ(window->Drawn()->request.x0, 0.9);
    Type(IDC_X0, "0.25");
    Click(IDC_RUN_VALUES);
    // The drawing for 0.9 is still there after the click, so waiting for Drawn() alone would end
    // at once with the old request.
    EXPECT_TRUE(SpinUntil([&] { return !window->IsComputing() && window->Drawn(); }));
    EXPECT_EQ(window->Drawn()->request.x0, 0.25);
    const std::string status = window->StatusText().toStdString();
    EXPECT_NE(status.find("x(0) = 0.25   1000 + 1000 iterations"), std::string::npos) << status;
}

TEST_F(OrbitDialogTest, AClickWritesTheColumnsRIntoTheBoxAndRunsNothing) {
    OrbitWindow* window = OpenOrbitWindow();
    // 600 columns of 1/400: the one of 3.8284 holds 3.8275 up to 3.83.
    window->resize(600 + OrbitWindow::kLeftMargin + OrbitWindow::kRightMargin, window->height());
    // The arithmetic rests on this width: r from 2.5 to 4 over 600 columns is 0.0025 each. (3.8284
    // - 2.5) / 0.0025 = 531.36, so the click lands in column 531, whose middle is 3.82875, or
    // 3.829 to three decimals.
    ASSERT_EQ(window->DiagramRect().width(), 600);
    Type(IDC_X0, "0.5");  // typed, not yet run: the click leaves it alone
    QTest::mouseClick(window, Qt::LeftButton, {}, AtR(*window, 3.8284));
    EXPECT_EQ(Text(IDC_R), "3.829");
    // The member equals the number in the box exactly, so reading the box again would not shift r.
    EXPECT_EQ(dlg->m_dR, 3.829);
    EXPECT_EQ(window->MarkerR(), 3.829);
    EXPECT_EQ(Text(IDC_X0), "0.5");
    EXPECT_EQ(dlg->m_pPicture, nullptr);
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(OrbitDialogTest, ADoubleClickRunsThePlanePlotForThatR) {
    OrbitWindow* window = OpenOrbitWindow();
    QTest::mouseDClick(window, Qt::LeftButton, {}, AtR(*window, 3.5));
    ASSERT_NE(dlg->m_pPicture, nullptr);
    const RunRecord& record = dlg->m_pPicture->Record();
    EXPECT_EQ(record.m_nFormat, FORMAT_PLANE);
    // The run must use the very r that the click stored; the columns below then tie that r to the
    // place clicked.
    EXPECT_EQ(record.m_dR, dlg->m_dR);
    EXPECT_EQ(OrbitColumnOf(window->View(), window->DiagramRect().width(), record.m_dR),
              OrbitColumnOf(window->View(), window->DiagramRect().width(), 3.5));
    EXPECT_EQ(window->MarkerR(), record.m_dR);
    EXPECT_EQ(PlotWindowCount(), 1);
}

TEST_F(OrbitDialogTest, TheDialogGoesWithItsOrbitWindowMidComputation) {
    OrbitWindow* window = OpenOrbitWindow();
    QTest::keyClick(window, Qt::Key_Plus);
    QTest::keyClick(window, Qt::Key_Plus);
    // Makes sure the dialog really goes during a computation; had it already finished, the test
    // would prove nothing.
    ASSERT_TRUE(window->IsComputing());
    dlg.reset();
    EXPECT_EQ(OrbitWindowCount(), 0);
    // Handles events left over from the computation, which must not reach the deleted window.
    QCoreApplication::processEvents();
}

}  // namespace
}  // namespace tarvel
