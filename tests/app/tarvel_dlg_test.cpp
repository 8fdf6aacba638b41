/*
 * Drives the whole main dialog as a user would, by typing, clicking and pressing keys, through the
 * DialogTest fixture. A run shows its outcome in the RunRecord of the plot window held by
 * m_pPicture, and whatever the dialog tells the user is collected in the fake services' message
 * list. The tests follow that one window through its life: made by a run, replaced by the next
 * run, deleted by Exit, and left alone by Escape. Exit and Escape differ in that only Exit reads
 * the boxes first.
 */
#include <QPushButton>

#include "dialog_fixture.h"
#include "row_name.h"

namespace tarvel {

namespace {

TEST_F(DialogTest, OpensWithTheInitialValues) {
    EXPECT_EQ(dlg->windowTitle(), "MERIDAX 1.0  (tarvel)");
    EXPECT_EQ(Text(IDC_R), "3.8");
    EXPECT_EQ(Text(IDC_X0), "0.9");
    EXPECT_EQ(Text(IDC_HORZSTEP), "5");
    EXPECT_FALSE(Checked(IDC_MULTIPLE_RUNS));
    EXPECT_FALSE(Checked(IDC_SLOW_MOTION));
    EXPECT_FALSE(dlg->Control(IDC_PLOT_FROM_FILE)->isEnabled());
    // Focus on Exit is what lets Enter, pressed straight after opening, end the dialog in the next
    // test.
    EXPECT_EQ(dlg->focusWidget(), dlg->Control(IDOK));
    EXPECT_EQ(dlg->m_pPicture, nullptr);
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(DialogTest, EnterAtOnceEndsTheDialog) {
    dlg->show();
    QTest::keyClick(dlg->focusWidget(), Qt::Key_Return);
    EXPECT_EQ(dlg->result(), IDOK);
    EXPECT_FALSE(dlg->isVisible());
}

// Exit is the dialog's default button, yet Enter must go to the push button that has the focus;
// otherwise the key would end the dialog instead of starting a run.
TEST_F(DialogTest, EnterPressesTheFocusedPushButton) {
    dlg->show();
    dlg->Control(IDC_RUN_VALUES)->setFocus();
    QTest::keyClick(dlg->Control(IDC_RUN_VALUES), Qt::Key_Return);
    ASSERT_NE(dlg->m_pPicture, nullptr);
    EXPECT_EQ(dlg->m_pPicture->Record().m_nFormat, FORMAT_VALUES);
    EXPECT_TRUE(dlg->isVisible());
}

// One press of a run button: the two check boxes as set beforehand, then the values expected in
// the window's record.
struct RunButtonRow {
    const char* name;
    int button;
    bool multiple, slowMotion;
    int format, multipleRuns, slowMotionFlag, points;
};

class RunButtons : public DialogTest, public ::testing::WithParamInterface<RunButtonRow> {};

TEST_P(RunButtons, RunTheirFormatWithTheirOption) {
    const auto& row = GetParam();
    SetChecked(IDC_MULTIPLE_RUNS, row.multiple);
    SetChecked(IDC_SLOW_MOTION, row.slowMotion);
    Click(row.button);
    ASSERT_NE(dlg->m_pPicture, nullptr);
    const RunRecord& record = dlg->m_pPicture->Record();
    EXPECT_EQ(record.m_nFormat, row.format);
    EXPECT_EQ(record.m_bMultipleRuns, row.multipleRuns);
    EXPECT_EQ(record.m_nPoints, row.points);
    // The slow motion flag is compared for plane plots only, so the 0 in the other rows says
    // nothing about their records.
    if (row.format == FORMAT_PLANE) {
        EXPECT_EQ(record.m_bSlowMotion, row.slowMotionFlag);
    }
    EXPECT_TRUE(dlg->m_pPicture->isVisible());
}

// Each option counts only for some formats. Multiple runs is ticked in planeIgnoresMultiple, yet
// the record must hold 0. Slow motion cuts a plane plot from 100 points to 30, but leaves the wave
// plot at 300 even when ticked.
INSTANTIATE_TEST_SUITE_P(
    Table, RunButtons,
    ::testing::Values(
        RunButtonRow{"values", IDC_RUN_VALUES, false, false, FORMAT_VALUES, 0, 0, 30},
        RunButtonRow{"valuesMultiple", IDC_RUN_VALUES, true, true, FORMAT_VALUES, 1, 0, 30},
        RunButtonRow{"wave", IDC_RUN_WAVE, false, true, FORMAT_WAVE, 0, 0, 300},
        RunButtonRow{"waveMultiple", IDC_RUN_WAVE, true, false, FORMAT_WAVE, 1, 0, 300},
        RunButtonRow{"planeIgnoresMultiple", IDC_RUN_PLANE, true, false, FORMAT_PLANE, 0, 0, 100},
        RunButtonRow{"planeSlowMotion", IDC_RUN_PLANE, false, true, FORMAT_PLANE, 0, 1, 30}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(DialogTest, TwoRunsLeaveOneWindow) {
    Click(IDC_RUN_WAVE);
    Click(IDC_RUN_PLANE);
    EXPECT_EQ(PlotWindowCount(), 1);
    EXPECT_EQ(dlg->m_pPicture->Record().m_nFormat, FORMAT_PLANE);
}

TEST_F(DialogTest, ARunAfterTheWindowWasClosedShowsANewOne) {
    Click(IDC_RUN_VALUES);
    dlg->m_pPicture->close();
    Click(IDC_RUN_VALUES);
    ASSERT_NE(dlg->m_pPicture, nullptr);
    EXPECT_TRUE(dlg->m_pPicture->isVisible());
    EXPECT_EQ(PlotWindowCount(), 1);
}

TEST_F(DialogTest, ANewRunWhileTheAnimationPlaysReplacesIt) {
    SetChecked(IDC_SLOW_MOTION, true);
    Click(IDC_RUN_PLANE);
    // Makes sure the first animation is still waiting for its next step when the second run
    // arrives; without that the test would prove nothing.
    ASSERT_TRUE(services.HasPendingPause());
    Click(IDC_RUN_PLANE);
    // Plays out the pending pauses, including any the replaced window left behind, until the new
    // animation has finished.
    services.RunAllPauses();
    EXPECT_EQ(PlotWindowCount(), 1);
    EXPECT_FALSE(dlg->m_pPicture->IsAnimating());
}

TEST_F(DialogTest, ExitWithAnInvalidStepClosesTheWindowAndStaysOpen) {
    dlg->show();
    Click(IDC_RUN_WAVE);
    Type(IDC_HORZSTEP, "0");
    // Exit drops the plot window even though the step is then refused, so the dialog stays open
    // without one. The lines after this show that it still works once the step is corrected.
    Click(IDOK);
    EXPECT_EQ(dlg->m_pPicture, nullptr);
    EXPECT_EQ(PlotWindowCount(), 0);
    EXPECT_EQ(MessageTexts(),
              std::vector<std::string>{"Please enter an integer between 1 and 20."});
    EXPECT_TRUE(dlg->isVisible());
    Type(IDC_HORZSTEP, "5");
    Click(IDC_RUN_WAVE);
    EXPECT_NE(dlg->m_pPicture, nullptr);
}

TEST_F(DialogTest, ExitDeletesThePlotWindowAndEndsTheDialog) {
    dlg->show();
    Click(IDC_RUN_WAVE);
    Click(IDOK);
    EXPECT_EQ(PlotWindowCount(), 0);
    EXPECT_EQ(dlg->result(), IDOK);
}

TEST_F(DialogTest, EscapeEndsTheDialogWithoutAnExchange) {
    dlg->show();
    Click(IDC_RUN_WAVE);
    // A step of 0 would bring up the range message if the boxes were read, so the empty message
    // list below proves that Escape skips the exchange.
    Type(IDC_HORZSTEP, "0");
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_TRUE(services.messages.empty());
    EXPECT_NE(dlg->m_pPicture, nullptr) << "the plot window goes with the process";
}

TEST_F(DialogTest, HelpShowsTheElevenLines) {
    Click(IDC_HELP_BUTTON);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].kind, MessageKind::Notice);
    const std::vector<std::string> lines = {
        "Simulation of the system described in pp. 69-80",
        " of the book 'Chaos' by Hollarby (Viking, 1987)",
        " Enter the values for r and x(0) and then click on",
        " one of the 'Run' buttons. A new window will pop up",
        " with the results of simulation of xnew=r*x*(1-x)",
        " If you check the box 'Multiple Runs' there will be",
        " three runs on a plot window.",
        "",
        " If you left click on a point on the graph, a small window",
        " pops up with the value of x there.",
        " If you right click any place the data are saved in a text file.",
    };
    std::string expected;
    // A line feed goes before each line but the first, so eleven lines are joined by ten feeds.
    // The empty entry yields two feeds in a row, which shows as a blank line.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        expected += (i == 0 ? "" : "\n") + lines[i];
    }
    EXPECT_EQ(services.messages[0].text, expected) << "single line feeds, none at the end";
}

// Replaces the factory method for the plot window with one that returns null, so the out-of-memory
// path can be run without exhausting memory.
class FailingAllocation : public CtarvelDlg {
  public:
    using CtarvelDlg::CtarvelDlg;

  protected:
    std::unique_ptr<CPictureWindow> MakePictureWindow() override { return nullptr; }
};

TEST(DialogAllocation, AWindowThatCannotBeMadeIsReported) {
    // Declared before the dialog so that it is destroyed after it.
    FakeServices services;
    FailingAllocation dlg(services);
    qobject_cast<QAbstractButton*>(dlg.Control(IDC_RUN_WAVE))->click();
    EXPECT_EQ(dlg.m_pPicture, nullptr);
    EXPECT_EQ(services.messages,
              (std::vector<FakeServices::Message>{
                  {"Cannot allocate memory for Pop Up Window", MessageKind::Error}}));
}

}  // namespace

}  // namespace tarvel
