// The explorer from the main dialog: its key and menu item, one window at a
// time, the values it opens with, Enter and Home, and its r shared with the
// orbit diagram both ways, marked there only while the explorer is open.
#include <QAction>
#include <QMenu>
#include <QMouseEvent>

#include "dialog_fixture.h"
#include "explorer_window.h"
#include "orbit_window.h"
#include "spin_until.h"

namespace tarvel {
namespace {

// Walks Qt's own list of top-level widgets instead of asking the dialog, so a window that the
// dialog has lost track of is still counted. Closed windows count too, as the list also holds
// hidden ones.
int ExplorerWindowCount() {
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        count += dynamic_cast<ExplorerWindow*>(widget) != nullptr ? 1 : 0;
    }
    return count;
}

class ExplorerDialogTest : public DialogTest {
  protected:
    void PressCtrlE() {
        dlg->show();
        dlg->activateWindow();
        // A shortcut with window context fires only in the active window, so the key waits for
        // activation. A failed ASSERT here leaves this helper alone; the calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        QTest::keyClick(dlg.get(), Qt::Key_E, Qt::ControlModifier);
    }
    // A borrowed pointer: the dialog owns the window, and the pointer dangles once
    // m_pExplorerWindow is reset.
    ExplorerWindow* Explorer() const { return dlg->m_pExplorerWindow.get(); }
    OrbitWindow* OpenOrbitWindow() {
        dlg->OnOrbitDiagram();
        OrbitWindow* window = dlg->m_pOrbitWindow.get();
        // Both conditions matter: an idle window may have nothing drawn yet, and callers read
        // Drawn() without a null check.
        EXPECT_TRUE(SpinUntil([&] { return !window->IsComputing() && window->Drawn(); }));
        return window;
    }
    // Gives the point 20 pixels below the top of the diagram, in the column that holds r. A column
    // covers a range of r, so a click there yields some r of that column and not exactly the one
    // passed in.
    static QPoint AtR(OrbitWindow& window, double r) {
        const QRect area = window.DiagramRect();
        return area.topLeft() + QPoint(OrbitColumnOf(window.View(), area.width(), r), 20);
    }
};

TEST_F(ExplorerDialogTest, CtrlEOpensOneWindowAtTheDialogsValuesAndThenRaisesIt) {
    PressCtrlE();
    ExplorerWindow* first = Explorer();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->windowTitle(), "Explorer: r = 3.8, x(0) = 0.9");
    EXPECT_EQ(first->parentWidget(), nullptr);

    // Closing only hides the window; the object stays, so the next Ctrl+E has to show this same
    // one.
    first->close();
    PressCtrlE();
    EXPECT_EQ(Explorer(), first);
    EXPECT_TRUE(first->isVisible());
    // The explorer's item is the fourth from the end of the menu, so a new item placed behind it
    // shifts this index.
    dlg->SystemMenu()->actions()[dlg->SystemMenu()->actions().size() - 4]->trigger();
    EXPECT_EQ(Explorer(), first);
    EXPECT_EQ(ExplorerWindowCount(), 1);
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(ExplorerDialogTest, OpensWithTheBoxesThatPassTheirChecksAndNoMessage) {
    struct Row {
        const char* name;
        const char* r;
        const char* x0;
        // What the dialog falls back on carries over from row to row, so the order of the rows
        // counts. The second row's 7 fails and leaves the 3.2 of the first, while its 0.4 passes;
        // in the last row both fail and the fourth row's 3.61 and 0.25 return.
        double expectedR;
        double expectedX0;
    };
    // Each row opens a fresh explorer after the boxes of the row before.
    for (const Row& row :
         {Row{"both pass", "3.2", "0.3", 3.2, 0.3},
          Row{"r beyond 5: the last r that passed", "7", "0.4", 3.2, 0.4},
          Row{"x(0) not a number: the last x(0) that passed", "2.5", "abc", 2.5, 0.4},
          Row{"scanf-like reading", " 3.61xyz", "0.25", 3.61, 0.25},
          Row{"the limits are open: r = 0 fails", "0", "1", 3.61, 0.25}}) {
        SCOPED_TRACE(row.name);
        Type(IDC_R, row.r);
        Type(IDC_X0, row.x0);
        dlg->OnExplorer();
        EXPECT_EQ(Explorer()->State().r, row.expectedR);
        EXPECT_EQ(Explorer()->State().x0, row.expectedX0);
        dlg->m_pExplorerWindow.reset();
    }
    EXPECT_TRUE(services.messages.empty());
    EXPECT_EQ(Text(IDC_R), "0") << "the boxes are left as typed";
}

TEST_F(ExplorerDialogTest, EnterWritesBothBoxesExactlyAndHomeReadsThemBack) {
    Type(IDC_X0, "0.5");
    dlg->OnExplorer();
    ExplorerWindow* window = Explorer();
    // Ten steps of 0.001 lead from 3.8 to 3.81, and Shift+Up adds 0.0001 to x(0). The exact
    // comparisons below fail if the steps pile up rounding errors.
    for (int i = 0; i < 10; ++i) {
        QTest::keyClick(window, Qt::Key_Right);
    }
    QTest::keyClick(window, Qt::Key_Up, Qt::ShiftModifier);
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_EQ(Text(IDC_R), "3.81");
    EXPECT_EQ(Text(IDC_X0), "0.5001");
    EXPECT_EQ(dlg->m_dR, 3.81);
    EXPECT_EQ(dlg->m_dX0, 0.5001);
    EXPECT_EQ(dlg->m_pPicture, nullptr) << "nothing runs";

    // Typed after Enter, so Home has to read the box itself to find this value.
    Type(IDC_R, "3.14159");
    QTest::keyClick(window, Qt::Key_Home);
    EXPECT_EQ(window->State().r, 3.14159);
    EXPECT_EQ(window->State().x0, 0.5001);
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(ExplorerDialogTest, TheOrbitDiagramAndTheExplorerShareR) {
    OrbitWindow* orbit = OpenOrbitWindow();
    dlg->OnExplorer();
    ExplorerWindow* explorer = Explorer();
    EXPECT_EQ(orbit->ExplorerMarkerR(), 3.8);
    // With Ctrl the step is 0.01, ten times that of the plain key.
    QTest::keyClick(explorer, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(orbit->ExplorerMarkerR(), 3.81);

    // A click writes the dialog's r box and moves the explorer there.
    QTest::mouseClick(orbit, Qt::LeftButton, {}, AtR(*orbit, 3.2));
    const double clicked = dlg->m_dR;
    // The r of a click is known only to the width of a column, so the columns are compared and not
    // the numbers.
    EXPECT_EQ(OrbitColumnOf(orbit->View(), orbit->DiagramRect().width(), clicked),
              OrbitColumnOf(orbit->View(), orbit->DiagramRect().width(), 3.2));
    EXPECT_EQ(explorer->State().r, clicked);
    EXPECT_EQ(orbit->ExplorerMarkerR(), clicked);

    // Shift + move sweeps the explorer alone.
    const QString box = Text(IDC_R);
    const QPoint point = AtR(*orbit, 3.5);
    // Built by hand because QTest::mouseMove takes no keyboard modifiers; sendEvent handles it
    // before returning.
    QMouseEvent move(QEvent::MouseMove, point, orbit->mapToGlobal(point), Qt::NoButton,
                     Qt::NoButton, Qt::ShiftModifier);
    QApplication::sendEvent(orbit, &move);
    EXPECT_EQ(OrbitColumnOf(orbit->View(), orbit->DiagramRect().width(), explorer->State().r),
              OrbitColumnOf(orbit->View(), orbit->DiagramRect().width(), 3.5));
    EXPECT_EQ(orbit->ExplorerMarkerR(), explorer->State().r);
    EXPECT_EQ(Text(IDC_R), box);
    EXPECT_EQ(dlg->m_pPicture, nullptr);
}

TEST_F(ExplorerDialogTest, EnterRecomputesTheOrbitDiagramFromTheNewX0AsARunDoes) {
    OrbitWindow* orbit = OpenOrbitWindow();
    ASSERT_EQ(orbit->Drawn()->request.x0, 0.9);
    // Kept as an optional, as no run has been made yet; the test only needs it to be the same
    // afterwards.
    const std::optional<double> runMarker = orbit->MarkerR();
    dlg->OnExplorer();
    ExplorerWindow* explorer = Explorer();
    explorer->SetState(WithX0(explorer->State(), 0.25));
    QTest::keyClick(explorer, Qt::Key_Return);
    EXPECT_EQ(dlg->m_dX0, 0.25);
    // Checked with no event loop in between: the key press itself must start the computation.
    EXPECT_TRUE(orbit->IsComputing());
    ASSERT_TRUE(SpinUntil([&] { return !orbit->IsComputing(); }));
    EXPECT_EQ(orbit->Drawn()->request.x0, 0.25);
    // The spaces after the number end it, so a value such as 0.2501 would not match.
    EXPECT_NE(orbit->FigureLine().indexOf("x(0) = 0.25   "), -1)
        << orbit->FigureLine().toStdString();
    EXPECT_EQ(orbit->MarkerR(), runMarker) << "Enter runs nothing: the last run's marker stays";

    // Enter with x(0) unchanged computes nothing more.
    QTest::keyClick(explorer, Qt::Key_Right);
    QTest::keyClick(explorer, Qt::Key_Return);
    EXPECT_FALSE(orbit->IsComputing());
}

TEST_F(ExplorerDialogTest, TheExplorersMarkerGoesWhenTheExplorerClosesOrGoes) {
    OrbitWindow* orbit = OpenOrbitWindow();
    dlg->OnExplorer();
    ExplorerWindow* explorer = Explorer();
    ASSERT_EQ(orbit->ExplorerMarkerR(), 3.8);
    const QRect area = orbit->DiagramRect();
    const int markerX = area.left() + OrbitColumnOf(orbit->View(), area.width(), 3.8);
    // Draws the window anew at each call and counts the pixels of exactly the marker's colour in
    // the column of 3.8. A full marker gives the height of the diagram, a missing one 0.
    const auto markerPixels = [&] {
        const QImage image = orbit->grab().toImage();
        int pixels = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            pixels += image.pixelColor(markerX, y) == QColor(0x00, 0xa0, 0x50) ? 1 : 0;
        }
        return pixels;
    };
    EXPECT_EQ(markerPixels(), area.height());

    explorer->close();
    EXPECT_EQ(orbit->ExplorerMarkerR(), std::nullopt);
    EXPECT_EQ(markerPixels(), 0);

    // Closed, the explorer still follows a click, unmarked until it opens.
    QTest::mouseClick(orbit, Qt::LeftButton, {}, AtR(*orbit, 3.2));
    EXPECT_EQ(explorer->State().r, dlg->m_dR);
    EXPECT_EQ(orbit->ExplorerMarkerR(), std::nullopt);
    QTest::keyClick(explorer, Qt::Key_Right);
    EXPECT_EQ(orbit->ExplorerMarkerR(), std::nullopt);
    dlg->OnExplorer();
    EXPECT_EQ(orbit->ExplorerMarkerR(), explorer->State().r);

    // An orbit diagram opened while the explorer is closed has no marker.
    explorer->close();
    // From here on `orbit` dangles, so the new window is reached through the dialog.
    dlg->m_pOrbitWindow.reset();
    EXPECT_EQ(OpenOrbitWindow()->ExplorerMarkerR(), std::nullopt);
    dlg->OnExplorer();
    EXPECT_EQ(dlg->m_pOrbitWindow->ExplorerMarkerR(), explorer->State().r);

    // The explorer is destroyed while open, without a close() before it; the marker has to go on
    // this path as well.
    dlg->m_pExplorerWindow.reset();
    EXPECT_EQ(dlg->m_pOrbitWindow->ExplorerMarkerR(), std::nullopt);
}

TEST_F(ExplorerDialogTest, TheDialogGoesWithItsExplorerMidComputation) {
    dlg->OnExplorer();
    Explorer()->SetState({3.7, 0.3, 8, 100000});
    // Follows SetState at once, with no event handled in between, so work begun for the new state
    // has had no chance to report back.
    dlg.reset();
    EXPECT_EQ(ExplorerWindowCount(), 0);
    // Delivers what is still queued; an event that reaches for a destroyed window would show up
    // here.
    QCoreApplication::processEvents();
}

}  // namespace
}  // namespace tarvel
