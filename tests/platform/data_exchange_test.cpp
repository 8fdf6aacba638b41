/*
 * Checks the exchange of values between a dialog's controls and plain members, in both directions.
 * The fixture builds a small dialog, and UpdateData(true) reads its controls into `m` while
 * UpdateData(false) writes `m` into them. One CDataExchange passes through the calls in a fixed
 * order; when reading, the first failure shows a message, moves the focus to the failing box and
 * turns the remaining calls into no-ops. FakeServices records the messages, so the tests can
 * compare what was shown and when.
 */
#include "data_exchange.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "dialog_builder.h"
#include "row_name.h"
#include "services_fake.h"

namespace tarvel {

namespace {

constexpr int kR = 1000;
constexpr int kX0 = 1002;
constexpr int kMultiple = 1004;
constexpr int kStep = 1007;
constexpr int kSlow = 1009;

using namespace ControlStyle;
using enum ControlKind;

constexpr ControlTemplate kControls[] = {
    {1, "IDOK", DEFPUSHBUTTON, "OK", 100, 80, 50, 14, TabStop},
    {kR, "IDC_R", EDITTEXT, "", 10, 10, 40, 14, Border | TabStop | AutoHScroll},
    {kX0, "IDC_X0", EDITTEXT, "", 60, 10, 40, 14, Border | TabStop | AutoHScroll},
    {kMultiple, "IDC_MULTIPLE_RUNS", AUTOCHECKBOX, "Multiple", 10, 30, 50, 10, TabStop | LeftText},
    {kStep, "IDC_HORZSTEP", EDITTEXT, "", 110, 10, 20, 14, Border | TabStop | AutoHScroll},
    {kSlow, "IDC_SLOW_MOTION", AUTOCHECKBOX, "Slow", 60, 30, 50, 10, TabStop | LeftText},
};

constexpr DialogTemplate kExchangeDialog{
    5, "Exchange", 160, 100, 9, "Microsoft Sans Serif", DialogStyle::NoStyle, kControls};

// No reading row types 1.5, 0.25 or 9, so a number that still has its starting value was not
// stored by the exchange.
struct Members {
    double r = 1.5;
    double x0 = 0.25;
    int multiple = 0;
    int step = 9;
    int slow = 0;
};

const std::string kNumber = "Please enter a number.";
const std::string kInteger = "Please enter an integer.";
// The bounds are those DoDataExchange passes to DDV_MinMaxInt; changing them there means changing
// this text too.
const std::string kRange = "Please enter an integer between 1 and 20.";

class DataExchange : public ::testing::Test {
  protected:
    DataExchange() : m_controls(BuildDialog(m_dialog, kExchangeDialog)) {}

    // The main dialog's sequence.
    void DoDataExchange(CDataExchange* pDX) {
        DDX_Text(pDX, kR, m.r);
        DDX_Text(pDX, kX0, m.x0);
        DDX_Check(pDX, kMultiple, m.multiple);
        DDX_Text(pDX, kStep, m.step);
        // The check gets a value but no control id, so on failure the focus goes to the edit box
        // exchanged just before. It must therefore directly follow the DDX_Text of `step`, which
        // has by then already stored the number.
        DDV_MinMaxInt(pDX, m.step, 1, 20);
        // Placed last, so `slow` shows whether the exchange got past the range check.
        DDX_Check(pDX, kSlow, m.slow);
    }
    bool UpdateData(bool bSaveAndValidate) {
        return RunDataExchange(m_controls, m_services, bSaveAndValidate,
                               [this](CDataExchange* pDX) { DoDataExchange(pDX); });
    }

    // The cast gives null for an unknown id or another kind of control, and the callers use the
    // result unchecked, so only ids of edit boxes may be passed.
    QLineEdit* Edit(int id) { return qobject_cast<QLineEdit*>(m_controls.Control(id)); }
    QCheckBox* Box(int id) { return qobject_cast<QCheckBox*>(m_controls.Control(id)); }
    void Type(const std::string& r, const std::string& x0, const std::string& step) {
        Edit(kR)->setText(QString::fromStdString(r));
        Edit(kX0)->setText(QString::fromStdString(x0));
        Edit(kStep)->setText(QString::fromStdString(step));
        Box(kMultiple)->setChecked(true);
        Box(kSlow)->setChecked(true);
    }

    // Must be declared before m_controls: members are initialised in declaration order, and the
    // initialiser of m_controls already builds into this dialog.
    QDialog m_dialog;
    DialogControls m_controls;
    FakeServices m_services;
    Members m;
};

// --- reading -------------------------------------------------------------------

const double kInf = std::numeric_limits<double>::infinity();
// Far beyond the largest double, about 1.8e308, and beyond any int, so the one text serves for the
// infinity of `r` and for the saturated `step`.
const std::string kLongDigits(10000, '1');
const std::string kLongLetters(10000, 'a');

struct ReadRow {
    const char* name;
    std::string r, x0, step;
    // It also decides the expected return value: reading succeeds exactly when no message is
    // expected.
    std::string message;  // empty: none
    int focus;            // the box that gets the focus; 0 for none
    Members after;
};

// Before each row the members are {1.5, 0.25, 0, 9, 0} and both boxes ticked,
// so a member that was reached reads 1 from its box.
const ReadRow kReadRows[] = {
    {"all readable", "3.8", "0.9", "5", "", 0, {3.8, 0.9, 1, 5, 1}},
    {"r '3,8' reads 3", "3,8", "0.9", "5", "", 0, {3, 0.9, 1, 5, 1}},
    {"blanks skipped, the rest ignored",
     " \t\n2.5xyz",
     "  .5",
     " 12 apples",
     "",
     0,
     {2.5, 0.5, 1, 12, 1}},
    {"step '7.9' reads 7", "3.8", "0.9", "7.9", "", 0, {3.8, 0.9, 1, 7, 1}},
    {"step bounds 1 and 20 pass", "1", "0.5", "20", "", 0, {1, 0.5, 1, 20, 1}},
    {"hexadecimal r reads its leading 0", "0x1p3", "0.9", "+5", "", 0, {0, 0.9, 1, 5, 1}},
    {"r '1e400' is an infinity", "1e400", "-1e400", "5", "", 0, {kInf, -kInf, 1, 5, 1}},
    {"10,000 digits of r are an infinity", kLongDigits, "0.9", "5", "", 0, {kInf, 0.9, 1, 5, 1}},
    {"r 'abc': number message, r and all after keep",
     "abc",
     "0.9",
     "5",
     kNumber,
     kR,
     {1.5, 0.25, 0, 9, 0}},
    {"r empty: number message", "", "0.9", "5", kNumber, kR, {1.5, 0.25, 0, 9, 0}},
    {"r blanks: number message", "   ", "0.9", "5", kNumber, kR, {1.5, 0.25, 0, 9, 0}},
    {"r 'nan': number message", "nan", "0.9", "5", kNumber, kR, {1.5, 0.25, 0, 9, 0}},
    {"r 'inf': number message", "inf", "0.9", "5", kNumber, kR, {1.5, 0.25, 0, 9, 0}},
    {"r '.': number message", ".", "0.9", "5", kNumber, kR, {1.5, 0.25, 0, 9, 0}},
    {"r 10,000 letters: number message",
     kLongLetters,
     "0.9",
     "5",
     kNumber,
     kR,
     {1.5, 0.25, 0, 9, 0}},
    {"x0 'abc': r updated, x0 and all after keep",
     "3.8",
     "abc",
     "5",
     kNumber,
     kX0,
     {3.8, 0.25, 0, 9, 0}},
    {"step 'abc': integer message, multiple updated, slow keeps",
     "3.8",
     "0.9",
     "abc",
     kInteger,
     kStep,
     {3.8, 0.9, 1, 9, 0}},
    {"step empty: integer message", "3.8", "0.9", "", kInteger, kStep, {3.8, 0.9, 1, 9, 0}},
    {"step '-': integer message", "3.8", "0.9", "-", kInteger, kStep, {3.8, 0.9, 1, 9, 0}},
    {"step 0: range message, step stored", "3.8", "0.9", "0", kRange, kStep, {3.8, 0.9, 1, 0, 0}},
    {"step -3: range message, step stored",
     "3.8",
     "0.9",
     "-3",
     kRange,
     kStep,
     {3.8, 0.9, 1, -3, 0}},
    {"step 25: range message, step stored",
     "3.8",
     "0.9",
     "25",
     kRange,
     kStep,
     {3.8, 0.9, 1, 25, 0}},
    {"step 99999999999 saturates: range message",
     "3.8",
     "0.9",
     "99999999999",
     kRange,
     kStep,
     {3.8, 0.9, 1, INT_MAX, 0}},
    {"step -99999999999 saturates: range message",
     "3.8",
     "0.9",
     "-99999999999",
     kRange,
     kStep,
     {3.8, 0.9, 1, INT_MIN, 0}},
    {"step 10,000 digits: range message",
     "3.8",
     "0.9",
     kLongDigits,
     kRange,
     kStep,
     {3.8, 0.9, 1, INT_MAX, 0}},
    {"r 'abc' and step 0: only r's message", "abc", "0.9", "0", kNumber, kR, {1.5, 0.25, 0, 9, 0}},
};

// The parameter comes in through WithParamInterface because the same fixture also serves the plain
// TEST_F tests.
class ReadTest : public DataExchange, public ::testing::WithParamInterface<ReadRow> {};

// Members before the failure are updated and those after it keep their values. With step "25" the
// number is stored and then fails the range check, giving {3.8, 0.9, 1, 25, 0}; with "abc" the
// conversion itself fails, so `step` keeps 9.
TEST_P(ReadTest, ReadsUntilTheFirstFailure) {
    const ReadRow& row = GetParam();
    Type(row.r, row.x0, row.step);

    const bool ok = UpdateData(true);

    EXPECT_EQ(ok, row.message.empty());
    if (row.message.empty()) {
        EXPECT_TRUE(m_services.messages.empty());
    } else {
        // Comparing the whole list also rules out a second message, as in the row where both `r`
        // and `step` are wrong.
        EXPECT_EQ(m_services.messages,
                  (std::vector<FakeServices::Message>{{row.message, MessageKind::Notice}}));
    }
    EXPECT_EQ(m.r, row.after.r);
    EXPECT_EQ(m.x0, row.after.x0);
    EXPECT_EQ(m.multiple, row.after.multiple);
    EXPECT_EQ(m.step, row.after.step);
    EXPECT_EQ(m.slow, row.after.slow);
    if (row.focus != 0) {
        QLineEdit* failing = Edit(row.focus);
        EXPECT_EQ(m_dialog.focusWidget(), failing);
        // An empty box has nothing to select, and QLineEdit then reports a selection start of -1.
        EXPECT_EQ(failing->selectionStart(), failing->text().isEmpty() ? -1 : 0);
        EXPECT_EQ(failing->selectedText(), failing->text()) << "the whole text is selected";
    } else {
        // The dialog is never shown and setting texts moves no focus, so a focus widget here could
        // only come from the exchange.
        EXPECT_EQ(m_dialog.focusWidget(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ReadTest, ::testing::ValuesIn(kReadRows),
                         [](const ::testing::TestParamInfo<ReadRow>& param) {
                             // Test names may hold only letters, digits and underscores, so the
                             // rows go by index; row0 is the first entry of kReadRows.
                             return "row" + std::to_string(param.index);
                         });

TEST_F(DataExchange, ReadingLeavesTheTextAsTyped) {
    Type("3,8", "0.9", "7.9");
    ASSERT_TRUE(UpdateData(true));
    // `r` was read as 3 and `step` as 7, yet the boxes are not rewritten with the numbers that
    // were understood.
    EXPECT_EQ(Edit(kR)->text(), "3,8");
    EXPECT_EQ(Edit(kStep)->text(), "7.9");
}

TEST_F(DataExchange, CallsAfterAFailureDoNothing) {
    Type("abc", "0.9", "0");
    // Driven by hand so that the test can look at Failed() between calls and pass a value of its
    // own to the range check.
    CDataExchange exchange(m_controls, m_services, true);
    DDX_Text(&exchange, kR, m.r);
    ASSERT_TRUE(exchange.Failed());

    // The box holds a readable 0.9, so only the earlier failure keeps x0 at 0.25.
    DDX_Text(&exchange, kX0, m.x0);
    DDX_Check(&exchange, kMultiple, m.multiple);
    DDX_Text(&exchange, kStep, m.step);
    // Zero is outside 1 to 20 and would be reported if the exchange had not failed already.
    DDV_MinMaxInt(&exchange, 0, 1, 20);
    exchange.Fail("again");

    EXPECT_EQ(m_services.log, (std::vector<std::string>{"message notice: " + kNumber}));
    EXPECT_EQ(m.x0, 0.25);
    EXPECT_EQ(m.multiple, 0);
    EXPECT_EQ(m.step, 9);
    EXPECT_EQ(m_dialog.focusWidget(), Edit(kR)) << "the focus stays in the first failing box";
}

TEST_F(DataExchange, TheFocusMovesOnlyAfterTheMessageWasShown) {
    Type("3.8", "oops", "5");
    QWidget* focusDuringMessage = Edit(kR);
    // The focus starts in a box other than the failing one, so the moment of the message and the
    // moment after it can be told apart.
    Edit(kR)->setFocus();
    m_services.onMessage = [&](const std::string&, MessageKind) {
        focusDuringMessage = m_dialog.focusWidget();
    };
    EXPECT_FALSE(UpdateData(true));
    EXPECT_EQ(focusDuringMessage, Edit(kR));
    EXPECT_EQ(m_dialog.focusWidget(), Edit(kX0));
}

TEST_F(DataExchange, ARangeCheckWithoutAnEditBoxOnlyReports) {
    CDataExchange exchange(m_controls, m_services, true);
    // No DDX_Text came first, so there is no box to focus; 21 is just above the range and is still
    // reported.
    DDV_MinMaxInt(&exchange, 21, 1, 20);
    EXPECT_TRUE(exchange.Failed());
    EXPECT_EQ(m_services.messages.size(), 1u);
    EXPECT_EQ(m_dialog.focusWidget(), nullptr);
}

// --- writing -------------------------------------------------------------------

TEST_F(DataExchange, WritesPercentPoint15gAndPercentD) {
    m = {3.8, 0.9, 0, 5, 1};
    // Ticked beforehand, so the test sees that writing 0 clears the box and does not merely leave
    // it clear.
    Box(kMultiple)->setChecked(true);
    ASSERT_TRUE(UpdateData(false));
    EXPECT_EQ(Edit(kR)->text(), "3.8");
    EXPECT_EQ(Edit(kX0)->text(), "0.9");
    EXPECT_EQ(Edit(kStep)->text(), "5");
    EXPECT_FALSE(Box(kMultiple)->isChecked());
    EXPECT_TRUE(Box(kSlow)->isChecked());
    EXPECT_TRUE(m_services.messages.empty());
}

TEST_F(DataExchange, WritingNeverChecksTheRange) {
    // A step of 0 would fail when read. The same DDV_MinMaxInt call runs here too, but lets the
    // value pass when writing.
    m = {4.9, 0.1, 1, 0, 0};
    ASSERT_TRUE(UpdateData(false));
    EXPECT_EQ(Edit(kR)->text(), "4.9");
    EXPECT_EQ(Edit(kX0)->text(), "0.1");
    EXPECT_EQ(Edit(kStep)->text(), "0");
    EXPECT_TRUE(Box(kMultiple)->isChecked());
    EXPECT_TRUE(m_services.messages.empty());
}

TEST_F(DataExchange, WritesLongAndOddValuesWithoutLocale) {
    // Fifteen significant digits cut 1/3 to fifteen threes, and 1e21 takes the exponent form
    // because it has more digits than that. 2 and -1 try check values that are neither 0 nor 1.
    m = {1.0 / 3.0, 1e21, 2, INT_MIN, -1};
    Box(kMultiple)->setChecked(true);
    Box(kSlow)->setChecked(true);
    ASSERT_TRUE(UpdateData(false));
    EXPECT_EQ(Edit(kR)->text(), "0.333333333333333");
    EXPECT_EQ(Edit(kX0)->text(), "1e+21");
    EXPECT_EQ(Edit(kStep)->text(), "-2147483648");
    EXPECT_FALSE(Box(kMultiple)->isChecked()) << "only 1 ticks a box";
    EXPECT_FALSE(Box(kSlow)->isChecked());
}

TEST_F(DataExchange, WhatIsWrittenReadsBackTheSame) {
    // Both numbers have at most 15 significant digits, so the written text gives back the same
    // double. A value such as 1/3 would lose its last bits on the way.
    m = {3.7, 0.123456789012345, 1, 17, 1};
    ASSERT_TRUE(UpdateData(false));
    const Members written = m;
    // Back to the starting values, so that the numbers compared below must have come from the
    // boxes.
    m = {};
    ASSERT_TRUE(UpdateData(true));
    EXPECT_EQ(m.r, written.r);
    EXPECT_EQ(m.x0, written.x0);
    EXPECT_EQ(m.multiple, 1);
    EXPECT_EQ(m.step, 17);
    EXPECT_EQ(m.slow, 1);
}

TEST(FormatMessagePattern, ReplacesBothPlaceholdersOnce) {
    EXPECT_EQ(FormatMessagePattern(kPromptIntegerRange, "1", "20"), kRange);
    // An inserted text is not searched again: %2 becomes b, %1 becomes the text %2, and that one
    // stays. The unknown %3 and the lone percent sign are kept as they are.
    EXPECT_EQ(FormatMessagePattern("%2-%1 %3 %", "%2", "b"), "b-%2 %3 %");
}

}  // namespace

}  // namespace tarvel
