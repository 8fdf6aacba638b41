// The orbit diagram window driven as a user drives it: the picture it shows,
// clicks into the dialog's r, zooming and its history, the status line, and
// windows of extreme sizes or closed while the diagram is being computed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cascade_marks_paint.h"
#include "cascade_window.h"
#include "orbit_picture.h"
#include "orbit_window.h"
#include "orbit_window_fixture.h"
#include "row_name.h"
#include "spin_until.h"

namespace tarvel {

namespace {

// Runs of dark pixels down one column of the window's picture.
int DarkRuns(const QImage& picture, int x, int top, int bottom) {
    // Counts the step from light to dark, so a branch several rows thick is one run. A run that
    // already covers the row `top` counts too, since `inRun` starts false; `bottom` itself is not
    // read.
    int runs = 0;
    bool inRun = false;
    for (int y = top; y < bottom; ++y) {
        const bool dark = qGray(picture.pixel(x, y)) < 128;
        runs += dark && !inRun ? 1 : 0;
        inRun = dark;
    }
    return runs;
}

TEST_F(OrbitWindowTest, OpensOnTheWholeDiagramAtItsOwnSize) {
    EXPECT_EQ(window->windowTitle(), "Orbit Diagram: r from 2.5 to 4");
    EXPECT_EQ(window->View(), kDefaultOrbitView);
    const OrbitRequest& request = window->Drawn()->request;
    EXPECT_EQ(request.width, kWidth);
    EXPECT_EQ(request.height, kHeight);
    EXPECT_EQ(request.x0, 0.9);
    EXPECT_EQ(request.transient, 1000);
    EXPECT_EQ(request.plotted, 1000);
}

TEST_F(OrbitWindowTest, ShowsTheCascadeAndTheSignOfLambda) {
    const QImage picture = window->grab().toImage();
    const QRect area = window->DiagramRect();
    const QRect strip = window->StripRect();
    // The strip's row for lambda = 0: negative bars hang below it and positive ones stand above,
    // hence the plus and minus offsets in the table.
    const int zero = strip.top() + static_cast<int>(OrbitStripOffset(0.0, strip.height()));
    struct Row {
        double r;
        // 0 means not counted: a chaotic column has no fixed number of branches.
        int branches;
        QRgb lambdaColour;
        // At 2.8 the bar is short (the fixed point's multiplier is 2 - r = -0.8), so its probe
        // sits only 2 rows from zero; the longer bars are probed 5 or 10 rows away.
        int lambdaRow;  // a row of the strip the bar covers
    };
    // lambda: ln 0.8 = -0.22 at 2.8, below -0.8 at 3.2 and 3.5, about 0.5 at 3.9.
    for (const Row& row :
         {Row{2.8, 1, kOrbitOrderColour, zero + 2}, Row{3.2, 2, kOrbitOrderColour, zero + 10},
          Row{3.5, 4, kOrbitOrderColour, zero + 10}, Row{3.9, 0, kOrbitChaosColour, zero - 5}}) {
        SCOPED_TRACE(row.r);
        const int x = area.left() + ColumnOfR(row.r);
        if (row.branches > 0) {
            // QRect::bottom() is the last row inside the rectangle, while DarkRuns stops before
            // its end, hence the + 1.
            EXPECT_EQ(DarkRuns(picture, x, area.top(), area.bottom() + 1), row.branches);
        }
        // The mask drops the alpha byte, so only red, green and blue are compared.
        EXPECT_EQ(picture.pixel(x, row.lambdaRow) & 0xffffff, row.lambdaColour & 0xffffff);
    }
}

TEST_F(OrbitWindowTest, AClickWritesTheColumnsShortestRAndMovesTheMarker) {
    // The default view has 1.5 / 600 = 0.0025 of r per column, so column 200 is 2.5 + 0.5 = 3 and
    // column 260 is 3.15. Two rows of height are too few to zoom x as well.
    Drag(At(200, 0), At(260, 2));  // a flat drag: r from 3 to 3.15, 1/4000 per column
    ASSERT_TRUE(WaitForDiagram());
    const OrbitView view = window->View();
    struct Row {
        int column;
        double r;  // the shortest decimal inside the column
    };
    // Column 1 spans 3.00025 to 3.0005: 3.0003 and 3.0004 are equally short, and the one nearer
    // the centre 3.000375 is expected. Column 123 spans 3.03075 to 3.031 and gives 3.0309
    // likewise. The last column also owns the view's right edge, so it gives 3.15.
    for (const Row& row : {Row{0, 3}, Row{1, 3.0004}, Row{123, 3.0309}, Row{kWidth - 1, 3.15}}) {
        SCOPED_TRACE(row.column);
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, At(row.column, 40));
        ASSERT_FALSE(link.rs.empty());
        EXPECT_EQ(link.rs.back(), row.r);
        // The r written must fall back into the clicked column, or the marker would land beside
        // the click.
        EXPECT_EQ(OrbitColumnOf(view, kWidth, row.r), row.column);
        EXPECT_EQ(window->MarkerR(), row.r);
    }
    // One write for each of the four clicks, and no click taken for a drag: the view is as it was.
    EXPECT_EQ(link.rs.size(), 4u);
    EXPECT_EQ(link.planeRuns, 0);
    EXPECT_EQ(window->View(), view);
}

TEST_F(OrbitWindowTest, AShiftMoveSweepsTheExplorersRAndNothingElse) {
    Drag(At(200, 0), At(260, 2));  // r from 3 to 3.15, as above
    ASSERT_TRUE(WaitForDiagram());
    // The event is built by hand because QTest::mouseMove takes no modifiers. No button is held,
    // so this is no drag, and sendEvent returns only once the window has handled it.
    const auto move = [this](QPoint point, Qt::KeyboardModifiers modifiers) {
        QMouseEvent event(QEvent::MouseMove, point, window->mapToGlobal(point), Qt::NoButton,
                          Qt::NoButton, modifiers);
        QApplication::sendEvent(window.get(), &event);
    };
    move(At(123, 40), Qt::ShiftModifier);
    move(At(1, 60), Qt::ShiftModifier);
    move(At(50, 60), Qt::NoModifier);
    move(QPoint(2, 2), Qt::ShiftModifier);  // outside the diagram
    // Only the two Shift moves inside the diagram arrive, in order, each as its column's shortest
    // r: column 123 gives 3.0309 and column 1 gives 3.0004, as for clicks.
    EXPECT_EQ(link.sweeps, (std::vector<double>{3.0309, 3.0004}));
    EXPECT_TRUE(link.rs.empty()) << "the dialog's r box stays";
    EXPECT_EQ(link.planeRuns, 0);
}

TEST_F(OrbitWindowTest, TheExplorersRIsASolidMarkerOfItsOwnColour) {
    // The two markers are independent: setting the explorer's must not move or hide the run's. At
    // 0.0025 per column they stand in columns 280 and 400, well apart.
    window->SetMarkerR(3.2);
    window->SetExplorerMarkerR(3.5);
    EXPECT_EQ(window->ExplorerMarkerR(), 3.5);
    const QImage image = window->grab().toImage();
    const QRect area = window->DiagramRect();
    const int explorerX = area.left() + ColumnOfR(3.5);
    const int runX = area.left() + ColumnOfR(3.2);
    int explorerPixels = 0;
    int runPixels = 0;
    // Counting a marker's exact colour down its whole column tells solid from dashed: every row
    // for the explorer's, between a quarter and all of them for the run's.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        explorerPixels += image.pixelColor(explorerX, y) == QColor(0x00, 0xa0, 0x50) ? 1 : 0;
        runPixels += image.pixelColor(runX, y) == QColor(0xf0, 0x80, 0x00) ? 1 : 0;
    }
    EXPECT_EQ(explorerPixels, area.height()) << "solid";
    EXPECT_GT(runPixels, area.height() / 4) << "the run's marker stays, dashed";
    EXPECT_LT(runPixels, area.height()) << "dashed";
}

TEST_F(OrbitWindowTest, ADoubleClickAlsoRunsThePlanePlot) {
    QTest::mouseDClick(window.get(), Qt::LeftButton, {}, At(ColumnOfR(3.8284), 40));
    ASSERT_FALSE(link.rs.empty());
    // Columns are compared, not values: the column of 3.8284 runs from 3.8275 to 3.83, so a
    // shorter decimal than 3.8284 may be written. How many writes a double click makes is left
    // open, but the plane plot must run exactly once.
    EXPECT_EQ(OrbitColumnOf(window->View(), kWidth, link.rs.back()), ColumnOfR(3.8284));
    EXPECT_EQ(link.planeRuns, 1);
    EXPECT_EQ(window->View(), kDefaultOrbitView);
}

TEST_F(OrbitWindowTest, ClicksOutsideTheDiagramWriteNothing) {
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseDClick(window.get(), Qt::LeftButton, {}, window->StripRect().center());
    EXPECT_TRUE(link.rs.empty());
    EXPECT_EQ(link.planeRuns, 0);
}

TEST_F(OrbitWindowTest, DragsZoomAndBackspaceAndHomeGoBack) {
    Drag(At(100, 50), At(300, 250));
    const OrbitView first = window->View();
    // Columns 100 and 300 at 0.0025 each give 2.75 and 3.25. Rows count down from x = 1 at 1/300
    // each, so row 50 is 5/6 and row 250 is 1/6.
    ExpectView(first, 2.75, 3.25, 1.0 / 6, 5.0 / 6);
    EXPECT_EQ(window->windowTitle(), "Orbit Diagram: r from 2.75 to 3.25");
    Drag(At(500, 200), At(400, 100));  // drawn backwards
    const OrbitView second = window->View();
    // Measured in the first zoom, 0.5 / 600 of r per column: column 400 is 2.75 + 1/3 = 3.0833 and
    // column 500 is 3.1667. Its x span is 2/3, so row 100 is 5/6 - 2/9 = 11/18 and row 200 is
    // 7/18. The corners are sorted, whichever way the drag went.
    ExpectView(second, 3.25 - 1.0 / 6, 3.25 - 1.0 / 12, 7.0 / 18, 11.0 / 18);
    EXPECT_EQ(window->windowTitle(), "Orbit Diagram: r from 3.0833 to 3.1667");
    ASSERT_TRUE(WaitForDiagram());
    EXPECT_EQ(window->Drawn()->request.view, second);

    Key(Qt::Key_Backspace);
    EXPECT_EQ(window->View(), first);
    EXPECT_EQ(window->windowTitle(), "Orbit Diagram: r from 2.75 to 3.25");
    Key(Qt::Key_Backspace);
    EXPECT_EQ(window->View(), kDefaultOrbitView);
    EXPECT_EQ(window->windowTitle(), "Orbit Diagram: r from 2.5 to 4");
    // With the history used up, another Backspace changes nothing.
    Key(Qt::Key_Backspace);
    EXPECT_EQ(window->View(), kDefaultOrbitView);

    Drag(At(100, 50), At(300, 250));
    Drag(At(100, 50), At(300, 250));
    Key(Qt::Key_Home);
    EXPECT_EQ(window->View(), kDefaultOrbitView);
    // Home leaves no step behind: Backspace does not return to either of the two zooms.
    Key(Qt::Key_Backspace);
    EXPECT_EQ(window->View(), kDefaultOrbitView);
}

TEST_F(OrbitWindowTest, AFlatDragZoomsROnlyAndANarrowOneXOnly) {
    // One row high, so x keeps its full range; 2.5 + 150 * 0.0025 = 2.875 and 2.5 + 450 * 0.0025 =
    // 3.625.
    Drag(At(150, 100), At(450, 101));
    ExpectView(window->View(), 2.875, 3.625, 0, 1);
    Key(Qt::Key_Home);
    // One column wide, so r keeps its range; rows 0 to 150 of 300 are the upper half of x.
    Drag(At(300, 0), At(301, 150));
    ExpectView(window->View(), 2.5, 4, 0.5, 1);
}

TEST_F(OrbitWindowTest, TheWheelZoomsRAboutTheCursorAndArrowsPan) {
    // Column 400's centre, r = 3.50125, stays where it is; r spans 1.2 after.
    Wheel(At(400), 120);
    // A notch scales the span by 0.8, from 1.5 to 1.2. The centre lies 1.00125 above the left
    // edge, and 0.8 times that is 0.801, so the new edge is 3.50125 - 0.801 = 2.70025. The notch
    // back at the same column undoes it.
    ExpectView(window->View(), 2.70025, 3.90025, 0, 1);
    EXPECT_EQ(window->windowTitle(), "Orbit Diagram: r from 2.7 to 3.9");
    Wheel(At(400), -120);
    ExpectView(window->View(), 2.5, 4, 0, 1);

    Key(Qt::Key_Home);
    Key(Qt::Key_Right);
    // An arrow pans by a tenth of the span, 0.15 here, and r may pass 4.
    ExpectView(window->View(), 2.65, 4.15, 0, 1);
    Key(Qt::Key_Up);  // x is at its top already
    // x is held at 1 instead of being pushed past the unit interval.
    EXPECT_EQ(window->View().xMax, 1.0);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(window->View(), kDefaultOrbitView);
}

TEST_F(OrbitWindowTest, ARunOfNotchesOrArrowsIsOneStepBackAndAClickEndsIt) {
    Drag(At(100, 50), At(300, 250));
    const OrbitView start = window->View();
    // The cursor moves between the notches, and they still make one run.
    for (int notch = 0; notch < 5; ++notch) {
        Wheel(At(100 + 50 * notch), 120);
    }
    Key(Qt::Key_Right, 3);
    Key(Qt::Key_Down);
    Key(Qt::Key_Backspace);  // the arrows' run
    Key(Qt::Key_Backspace);  // the wheel's run
    EXPECT_EQ(window->View(), start);

    Wheel(At(300), 120);
    const OrbitView afterOneNotch = window->View();
    // Without this click both notches would be one step, and Backspace would go back past
    // `afterOneNotch` to `start`.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, At(10));
    Wheel(At(300), 120);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(window->View(), afterOneNotch);
    Key(Qt::Key_Plus);
    Key(Qt::Key_Left);
    // Changing the iterations between two pans ends the run as well, so there are two steps to
    // undo. Had they merged, the second Backspace would overshoot `afterOneNotch`.
    Key(Qt::Key_Minus);
    Key(Qt::Key_Left);
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(window->View(), afterOneNotch);
}

TEST_F(OrbitWindowTest, ZoomingStopsAtThePrecisionLimitAndSaysWhy) {
    std::optional<OrbitView> previous;
    // Ends when a drag no longer changes the view; 40 only bounds the loop. Each drag keeps 4 of
    // 600 columns, a factor of 150, and 1.5 / 150^6 is about 1.3e-13, or 2e-16 per column, less
    // than the 4.4e-16 between neighbouring doubles near 3.25. So about six drags get there.
    for (int i = 0; i < 40 && previous != window->View(); ++i) {
        previous = window->View();
        Drag(At(298, 0), At(302, 1));
    }
    // Tells a view that has settled from a loop that ran out of tries.
    EXPECT_EQ(previous, window->View());
    EXPECT_TRUE(IsOrbitRAtPrecisionLimit(window->View(), kWidth));
    EXPECT_NE(Status().find("Zoom limit: double precision cannot tell neighbouring columns apart"),
              std::string::npos)
        << Status();
    // Every column still has an r of its own, and a click names it.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, At(301));
    EXPECT_EQ(OrbitColumnOf(window->View(), kWidth, link.rs.back()), 301);
    ASSERT_TRUE(WaitForDiagram());
    // The message must outlive the computation that finishes after it was set.
    EXPECT_NE(Status().find("Zoom limit"), std::string::npos) << Status();
    // The next change ends the message: more iterations.
    Key(Qt::Key_Plus);
    EXPECT_EQ(Status().find("Zoom limit"), std::string::npos) << Status();

    Key(Qt::Key_Home);
    EXPECT_EQ(Status().find("Zoom limit"), std::string::npos);
}

TEST_F(OrbitWindowTest, DeepInXTheLabelsWidenTheMarginAndTheRowsStopTheZoom) {
    std::optional<OrbitView> previous;
    for (int i = 0; i < 40 && previous != window->View(); ++i) {
        previous = window->View();
        // Keeps 4 of 300 rows each time, narrowing x by a factor of 75.
        Drag(At(10, 148), At(11, 152));  // narrow: x only
    }
    EXPECT_TRUE(IsOrbitXAtPrecisionLimit(window->View(), kHeight));
    EXPECT_NE(Status().find("Zoom limit: double precision cannot tell neighbouring rows apart"),
              std::string::npos)
        << Status();
    // Labels of some fifteen digits need more than the usual margin, and the
    // diagram gives up the columns for them.
    const QRect area = window->DiagramRect();
    EXPECT_GT(area.left(), OrbitWindow::kLeftMargin);
    // The wider margin comes out of the diagram: margins and diagram together still fill the
    // window exactly.
    EXPECT_EQ(area.left() + area.width() + OrbitWindow::kRightMargin, window->width());
    ASSERT_TRUE(WaitForDiagram());
    // The margin's growth changes the column count, so the diagram must have been computed for the
    // narrower width.
    EXPECT_EQ(window->Drawn()->request.width, area.width());
}

struct HoverRow {
    const char* name;
    double r;
    const char* rText;  // the column's shortest r
    const char* reading;
};

// OrbitWindowTest has no parameter of its own, so the interface is mixed in to give GetParam().
class OrbitWindowHover : public OrbitWindowTest, public ::testing::WithParamInterface<HoverRow> {};

TEST_P(OrbitWindowHover, TheStatusLineReadsTheColumnUnderTheMouse) {
    const HoverRow& row = GetParam();
    const int column = ColumnOfR(row.r);
    QTest::mouseMove(window.get(), At(column, 10));
    // Row 10's centre is 10.5 rows down from x = 1, and 1 - 10.5 / 300 = 0.965.
    const std::string expected = std::string("r = ") + row.rText + "   x = 0.965   " + row.reading;
    EXPECT_EQ(Status().rfind(expected, 0), 0u) << Status();
    EXPECT_NE(Status().find("1000 + 1000 iterations"), std::string::npos) << Status();
}

// Each reading stops after lambda's "0.", so it fixes the sign and a size below 1 but leaves the
// digits open.
INSTANTIATE_TEST_SUITE_P(
    Table, OrbitWindowHover,
    ::testing::Values(HoverRow{"fixedPoint", 2.8, "2.8", "period 1   \u03bb = -0."},
                      HoverRow{"twoCycle", 3.2, "3.2", "period 2   \u03bb = -0."},
                      HoverRow{"fourCycle", 3.5, "3.5", "period 4   \u03bb = -0."},
                      HoverRow{"chaos", 3.9, "3.9", "chaotic   \u03bb = 0."}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(OrbitWindowTest, PlusAndMinusDoubleAndHalveTheCountsWithinBounds) {
    Key(Qt::Key_Plus);
    EXPECT_EQ(window->Transient(), 2000);
    EXPECT_EQ(window->Plotted(), 2000);
    ASSERT_TRUE(WaitForDiagram());
    EXPECT_EQ(window->Drawn()->request.transient, 2000);
    EXPECT_EQ(window->Drawn()->request.plotted, 2000);
    EXPECT_NE(Status().find("2000 + 2000 iterations"), std::string::npos) << Status();

    // Twelve halvings of 2000 would end below 1 and twenty doublings multiply by about a million,
    // so both runs go past the bounds and must stop on them. No diagram is awaited at these
    // counts.
    Key(Qt::Key_Minus, 12);
    EXPECT_EQ(window->Plotted(), OrbitWindow::kMinIterations);
    Key(Qt::Key_Plus, 20);
    EXPECT_EQ(window->Transient(), OrbitWindow::kMaxIterations);
    EXPECT_EQ(window->Plotted(), OrbitWindow::kMaxIterations);
}

TEST_F(OrbitWindowTest, RapidZoomingShowsOnlyTheNewestView) {
    // Two notches in, then one out, each asking for a new view before the last can be relied on to
    // be done. Whatever was started earlier, the picture left at the end must belong to the newest
    // view.
    for (int i = 0; i < 30; ++i) {
        Wheel(At(200 + i * 5), i % 3 == 2 ? -120 : 120);
    }
    ASSERT_TRUE(WaitForDiagram());
    EXPECT_EQ(window->Drawn()->request.view, window->View());
}

TEST_F(OrbitWindowTest, AResizedWindowComputesForItsNewSize) {
    window->resize(WindowSizeFor(333, 222));
    ASSERT_TRUE(WaitForDiagram());
    EXPECT_EQ(window->Drawn()->request.width, 333);
    EXPECT_EQ(window->Drawn()->request.height, 222);
}

TEST_F(OrbitWindowTest, ATinyWindowHasAOnePixelDiagram) {
    window->resize(1, 1);
    // The margins alone are wider than this window, yet the diagram keeps one pixel each way, so
    // no division by its size meets a zero.
    EXPECT_EQ(window->DiagramRect().size(), QSize(1, 1));
    ASSERT_TRUE(WaitForDiagram());
    EXPECT_EQ(window->Drawn()->request.width, 1);
    EXPECT_FALSE(window->grab().isNull());
    // A drag without extent, a pan and a notch on a single pixel must still leave a valid view.
    Drag(At(0, 0), At(0, 0));
    Key(Qt::Key_Right);
    Wheel(At(0, 0), 120);
    EXPECT_TRUE(IsValidOrbitView(window->View()));
}

TEST_F(OrbitWindowTest, AVeryWideWindowComputesEveryColumn) {
    window->resize(WindowSizeFor(10000, 200));
    ASSERT_TRUE(WaitForDiagram());
    EXPECT_EQ(window->Drawn()->request.width, 10000);
    // One exponent per column, so none was skipped or shared to save work.
    EXPECT_EQ(window->Drawn()->lyapunov.size(), 10000u);
    EXPECT_EQ(window->grab().width(), window->width());
}

TEST_F(OrbitWindowTest, ClosingMidComputationStopsItAndReopeningComputesAgain) {
    // Four doublings, 1000 to 16000, make the job long enough to be still running when the window
    // closes. Closing stops the job but keeps the counts, so the reopened window computes with
    // 16000.
    Key(Qt::Key_Plus, 4);
    ASSERT_TRUE(window->IsComputing());
    window->close();
    EXPECT_FALSE(window->IsComputing());
    window->show();
    ASSERT_TRUE(WaitForDiagram());
    EXPECT_EQ(window->Drawn()->request.plotted, 16000);
}

TEST_F(OrbitWindowTest, FTogglesTheCascadesMarks) {
    // Over 2.5 ... 4 in 600 columns R_1 (period 2) is in column 294 and R_2
    // in 399; their ticks rise from the diagram's bottom row.
    const QRect area = window->DiagramRect();
    const int bottom = area.bottom();
    // Samples one pixel in the bottom row, where the ticks start. R_1 = 1 + sqrt(5) = 3.23607
    // gives 0.73607 / 0.0025 = 294.4, hence column 294.
    auto tickAt = [&](const QImage& picture, int column) {
        return picture.pixelColor(area.left() + column, bottom) == kCascadeColour;
    };
    QImage picture = window->grab().toImage();
    EXPECT_FALSE(tickAt(picture, 294));
    EXPECT_FALSE(window->CascadeMarksShown());

    Key(Qt::Key_F);
    EXPECT_TRUE(window->CascadeMarksShown());
    picture = window->grab().toImage();
    EXPECT_TRUE(tickAt(picture, 294));
    EXPECT_TRUE(tickAt(picture, 399));
    // A tick is one column wide.
    EXPECT_FALSE(tickAt(picture, 295));

    // Zoomed to 3.56 ... 3.57 the marks follow: R_4 (period 16) lands in
    // column 400.
    window->OnDragZoom(At(ColumnOfR(3.56)), At(ColumnOfR(3.57)));
    ASSERT_TRUE(WaitForDiagram());
    const OrbitView zoomed = window->View();
    const int column = OrbitColumnOf(zoomed, kWidth, 3.5666673798562685);
    // R_4 must be inside the zoomed view before its column is used to pick a pixel: 0.0066674 /
    // 0.01 * 600 is about 400.
    ASSERT_GE(column, 0);
    picture = window->grab().toImage();
    EXPECT_TRUE(tickAt(picture, column));

    Key(Qt::Key_F);
    EXPECT_FALSE(window->CascadeMarksShown());
    EXPECT_FALSE(tickAt(window->grab().toImage(), column));
}

// The windows the orbit window owns (the table is one, made with it as parent).
int OwnedWindows(const QWidget& parent) {
    int count = 0;
    for (const QWidget* child : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Direct children include plain widgets inside the window, such as the map chooser, so
        // only those that are windows themselves count.
        count += child->isWindow() ? 1 : 0;
    }
    return count;
}

TEST_F(OrbitWindowTest, CtrlTOpensOneCascadeTableAndRaisesIt) {
    EXPECT_EQ(window->CascadeTableWindow(), nullptr);
    QTest::keyClick(window.get(), Qt::Key_T, Qt::ControlModifier);
    CascadeWindow* table = window->CascadeTableWindow();
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->isVisible());
    EXPECT_EQ(table->windowTitle(), "Period-doubling cascade");
    EXPECT_TRUE(table->isWindow());

    table->close();
    EXPECT_FALSE(table->isVisible());
    QTest::keyClick(window.get(), Qt::Key_T, Qt::ControlModifier);
    // Closing only hides the table: the second Ctrl+T shows the same object again and makes no
    // second one.
    EXPECT_EQ(window->CascadeTableWindow(), table);
    EXPECT_TRUE(table->isVisible());
    EXPECT_EQ(OwnedWindows(*window), 1);
    // T alone is no key of the window's.
    QTest::keyClick(window.get(), Qt::Key_T);
    EXPECT_EQ(OwnedWindows(*window), 1);
}

TEST(OrbitWindowLifetime, DeletedMidComputationLeavesNothingBehind) {
    // Declared outside the loop because each window holds on to the link and must be gone before
    // it.
    FakeLink link;
    for (int i = 0; i < 5; ++i) {
        auto window = std::make_unique<OrbitWindow>(link);
        window->resize(WindowSizeFor(2000, 400));
        window->show();
        QTest::keyClick(window.get(), Qt::Key_Plus);
        ASSERT_TRUE(window->IsComputing());
        // Some rounds let the job finish and post before the window goes.
        SpinUntil([&] { return i % 2 == 0 || !window->IsComputing(); });
    }
    // Anything still posted to a deleted window must not arrive.
    QCoreApplication::processEvents();
}

}  // namespace
}  // namespace tarvel
