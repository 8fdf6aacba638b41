// The page's reading of the dialog's boxes: what a student types gets the
// dialog's messages, in its order, points at the box the dialog points at,
// and leaves the boxes as the dialog leaves them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_form.h"

namespace tarvel {

namespace {

struct ReadingCase {
    const char* name;
    FormText typed;
    std::vector<std::string> messages;
    FormBox focus;
    bool run;
    FormText shown;
};

const char* const kNumber = "Please enter a number.";

TEST(DialogForm, ReadsChecksAndWritesBackAsTheDialog) {
    const std::vector<ReadingCase> cases = {
        {"defaults run silently",
         {"3.8", "0.9", "5"},
         {},
         FormBox::None,
         true,
         {"3.8", "0.9", "5"}},
        {"comma: read up to it, written back",
         {"3,8", "0.9", "5"},
         {},
         FormBox::None,
         true,
         {"3", "0.9", "5"}},
        {"NaN in r: the number prompt, the run goes on with the last r",
         {"NaN", "0.5", "7"},
         {kNumber},
         FormBox::R,
         true,
         {"3.8", "0.9", "5"}},
        {"inf in x(0) after a good r",
         {"2.5", "inf", "7"},
         {kNumber},
         FormBox::X0,
         true,
         {"2.5", "0.9", "5"}},
        {"empty r", {"", "0.5", "5"}, {kNumber}, FormBox::R, true, {"3.8", "0.9", "5"}},
        {"1e400 is infinite: reset below 5",
         {"1e400", "0.5", "5"},
         {"r must be less than 5. Reset to 4.9"},
         FormBox::None,
         true,
         {"4.9", "0.5", "5"}},
        {"both out of range: r first",
         {"-1", "2", "5"},
         {"r must be greater than 0. Reset to 0.1", "x must be less than 1. Reset to 0.9"},
         FormBox::None,
         true,
         {"0.1", "0.9", "5"}},
        {"step not a number: the integer prompt, last step kept",
         {"3.8", "0.9", "x"},
         {"Please enter an integer."},
         FormBox::Step,
         true,
         {"3.8", "0.9", "5"}},
        {"step out of range ends the command, boxes as typed",
         {"7", "0.9", "25"},
         {"Please enter an integer between 1 and 20."},
         FormBox::Step,
         false,
         {"7", "0.9", "25"}},
        {"hexadecimal reads its leading 0",
         {"0x1p3", "0.9", "5"},
         {"r must be greater than 0. Reset to 0.1"},
         FormBox::None,
         true,
         {"0.1", "0.9", "5"}},
    };
    for (const ReadingCase& c : cases) {
        SCOPED_TRACE(c.name);
        DialogMembers members;
        const FormReading reading = ReadFormForRun(members, c.typed);
        EXPECT_EQ(reading.messages, c.messages);
        EXPECT_EQ(reading.focus, c.focus);
        EXPECT_EQ(reading.run, c.run);
        EXPECT_EQ(reading.shown.r, c.shown.r);
        EXPECT_EQ(reading.shown.x0, c.shown.x0);
        EXPECT_EQ(reading.shown.step, c.shown.step);
    }
}

// A rejected step stays in the member; a later command whose exchange stops
// before the step runs with the last step that passed.
TEST(DialogForm, RejectedStepGivesWayToTheLastValidOne) {
    DialogMembers members;
    ReadFormForRun(members, {"3.8", "0.9", "9"});
    EXPECT_FALSE(ReadFormForRun(members, {"3.8", "0.9", "0"}).run);
    EXPECT_EQ(members.m_nHorzStep, 0);
    const FormReading reading = ReadFormForRun(members, {"bad", "0.9", "4"});
    EXPECT_TRUE(reading.run);
    EXPECT_EQ(members.m_nHorzStep, 9);
    EXPECT_EQ(reading.shown.step, "9");
}

TEST(DialogForm, ChecksAreReadOnlyUpToTheFailure) {
    DialogMembers members;
    ReadFormForRun(members, {"3.8", "0.9", "5", true, true});
    EXPECT_EQ(members.m_bMultipleRuns, 1);
    EXPECT_EQ(members.m_bSlowMotion, 1);
    // x(0) fails: "Multiple runs" after it keeps its value, and so does SlowMotion.
    const FormReading reading = ReadFormForRun(members, {"3.8", "?", "5", false, false});
    EXPECT_TRUE(reading.shown.multipleRuns);
    EXPECT_TRUE(reading.shown.slowMotion);
}

}  // namespace

}  // namespace tarvel
