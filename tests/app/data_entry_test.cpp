// What the user types, what the dialog says, and what the run gets.
#include <clocale>

#include "dialog_fixture.h"
#include "row_name.h"

namespace tarvel {

namespace {

const char* const kNumber = "Please enter a number.";
const char* const kInteger = "Please enter an integer.";
const char* const kRange = "Please enter an integer between 1 and 20.";
const char* const kRHigh = "r must be less than 5. Reset to 4.9";
const char* const kXHigh = "x must be less than 1. Reset to 0.9";

struct EntryRow {
    const char* name;
    const char* r;
    const char* x0;
    const char* step;
    std::vector<std::string> messages;
    bool runMade;
    double runR;  // what the run receives
    int runStep;
    const char* rShown;  // the box afterwards
    const char* x0Shown;
};

// The reading rules themselves (commas, blanks, "nan", saturating steps ...)
// are rows of the data exchange's own table; these rows show what the dialog
// makes of a reading: whether a run is made, with which values, and what the
// boxes show afterwards.
class DataEntry : public DialogTest, public ::testing::WithParamInterface<EntryRow> {};

TEST_P(DataEntry, RunValuesWith) {
    const auto& row = GetParam();
    Type(IDC_R, row.r);
    Type(IDC_X0, row.x0);
    Type(IDC_HORZSTEP, row.step);
    Click(IDC_RUN_VALUES);
    EXPECT_EQ(MessageTexts(), row.messages);
    ASSERT_EQ(dlg->m_pPicture != nullptr, row.runMade);
    if (row.runMade) {
        EXPECT_EQ(dlg->m_pPicture->Record().m_dR, row.runR);
        EXPECT_EQ(dlg->m_pPicture->Record().m_nHorzStep, row.runStep);
        EXPECT_EQ(Text(IDC_R), row.rShown);
        EXPECT_EQ(Text(IDC_X0), row.x0Shown);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DataEntry,
    ::testing::Values(
        EntryRow{
            "lettersKeepThePreviousR", "abc", "0.5", "5", {kNumber}, true, 3.8, 5, "3.8", "0.9"},
        EntryRow{"hugeRIsResetTo4_9", "1e400", "0.9", "5", {kRHigh}, true, 4.9, 5, "4.9", "0.9"},
        EntryRow{"badX0ThenStepNotRead", "2", "x", "0", {kNumber}, true, 2.0, 5, "2", "0.9"},
        EntryRow{
            "stepWithDecimalsReadsItsInteger", "3.8", "0.9", "7.9", {}, true, 3.8, 7, "3.8", "0.9"},
        EntryRow{"stepNotAnInteger", "3.8", "0.9", "x", {kInteger}, true, 3.8, 5, "3.8", "0.9"},
        EntryRow{"step0NeverReachesAWindow", "3.8", "0.9", "0", {kRange}, false, 0, 0, "", ""},
        EntryRow{"step25NeverReachesAWindow", "3.8", "0.9", "25", {kRange}, false, 0, 0, "", ""},
        EntryRow{"r5IsResetTo4_9", "5", "0.9", "5", {kRHigh}, true, 4.9, 5, "4.9", "0.9"},
        EntryRow{
            "r7x2TwoMessagesRFirst", "7", "2", "5", {kRHigh, kXHigh}, true, 4.9, 5, "4.9", "0.9"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(DialogTest, FailedEntryGetsTheFocusWithItsTextSelected) {
    dlg->show();
    Type(IDC_HORZSTEP, "25");
    Click(IDC_RUN_WAVE);
    auto* step = qobject_cast<QLineEdit*>(dlg->Control(IDC_HORZSTEP));
    EXPECT_EQ(dlg->focusWidget(), step);
    EXPECT_EQ(step->selectedText(), "25");
}

TEST_F(DialogTest, RangeFailureLeavesTheCurrentWindowAlone) {
    Click(IDC_RUN_WAVE);
    CPictureWindow* before = dlg->m_pPicture.get();
    Type(IDC_HORZSTEP, "0");
    Click(IDC_RUN_PLANE);
    EXPECT_EQ(dlg->m_pPicture.get(), before);
    EXPECT_EQ(dlg->m_pPicture->Record().m_nFormat, FORMAT_WAVE);
}

TEST_F(DialogTest, ChecksBoxesAfterAFailureShowTheirPreviousState) {
    Type(IDC_R, "abc");
    SetChecked(IDC_MULTIPLE_RUNS, true);
    Click(IDC_RUN_WAVE);
    // The exchange ended at r, so the box was never read: the run is single
    // and the box is cleared again.
    EXPECT_EQ(dlg->m_pPicture->Record().m_bMultipleRuns, 0);
    EXPECT_FALSE(Checked(IDC_MULTIPLE_RUNS));
}

TEST_F(DialogTest, CommaDecimalLocaleChangesNothing) {
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    Type(IDC_R, "3.7");
    Click(IDC_RUN_VALUES);
    const std::string title = dlg->m_pPicture->Record().m_strTitle;
    const QString shown = Text(IDC_R);
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(title, "Results for r=3.700, x=0.900 (s)");
    EXPECT_EQ(shown, "3.7");
}

}  // namespace

}  // namespace tarvel
