/*
 * Checks how a run is prepared: from a format, r, a start value and a flag, PrepareRun fills a
 * record with the series, title and counts and returns the plot area. The helper Prepare supplies
 * the callbacks, collecting messages and turning an exit into an exception. A table covers the
 * three formats with their flags, and the tests after it follow the iterated values where r or the
 * start lies at or beyond its limits.
 */
#include "run_setup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "row_name.h"
#include "text_format.h"

namespace tarvel {

namespace {

// Thrown by the exit callback so that control leaves PrepareRun without returning to it, as a real
// exit would, while the test goes on.
struct ExitCalled {
    int code;
};

struct PreparedRun {
    std::unique_ptr<RunRecord> record = std::make_unique<RunRecord>();
    std::vector<std::string> messages;
    PlotArea area;
};

// The message callback refers to the local s, so it may be used only while PrepareRun runs. The
// fixed 5 is the horizontal step the table test expects back.
PreparedRun Prepare(int format, double r, double x0, int flag, int screenWidth = 1024) {
    PreparedRun s;
    s.area = PrepareRun(
        *s.record, format, 5, r, x0, flag, screenWidth,
        [&](const std::string& text) { s.messages.push_back(text); },
        [](int code) { throw ExitCalled{code}; });
    return s;
}

struct FormatCase {
    const char* name;
    int format;
    int flag;
    int points;
    PlotArea area;
    int multipleRuns;
    int slowMotion;
    const char* title;
};

class RunSetupByFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(RunSetupByFormat, CountsAreaTitleAndFlags) {
    const auto& c = GetParam();
    const auto s = Prepare(c.format, 3.8, 0.9, c.flag);
    EXPECT_EQ(s.record->m_nPoints, c.points);
    EXPECT_EQ(s.area, c.area);
    EXPECT_EQ(s.record->m_nFormat, c.format);
    EXPECT_EQ(s.record->m_bMultipleRuns, c.multipleRuns);
    // For the plane the flag means slow motion and shortens the run from 100 points to 30; for the
    // other two formats it means multiple runs. The title's (m) follows the flag in both cases.
    if (c.format == FORMAT_PLANE) {
        EXPECT_EQ(s.record->m_bSlowMotion, c.slowMotion);
    }
    EXPECT_EQ(s.record->m_bMidline, 0);
    EXPECT_EQ(s.record->m_nHorzStep, 5);
    EXPECT_EQ(s.record->m_strTitle, c.title);
    EXPECT_TRUE(s.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, RunSetupByFormat,
    ::testing::Values(
        FormatCase{
            "wave", FORMAT_WAVE, 0, 300, {1004, 200}, 0, 0, "Results for r=3.800, x=0.900 (s)"},
        FormatCase{"waveMultiple",
                   FORMAT_WAVE,
                   1,
                   300,
                   {1004, 200},
                   1,
                   0,
                   "Results for r=3.800, x=0.900 (m)"},
        FormatCase{
            "values", FORMAT_VALUES, 0, 30, {300, 600}, 0, 0, "Results for r=3.800, x=0.900 (s)"},
        FormatCase{"valuesMultiple",
                   FORMAT_VALUES,
                   1,
                   30,
                   {300, 600},
                   1,
                   0,
                   "Results for r=3.800, x=0.900 (m)"},
        FormatCase{
            "plane", FORMAT_PLANE, 0, 100, {400, 400}, 0, 0, "Results for r=3.800, x=0.900 (s)"},
        FormatCase{"planeSlowMotionHoldsNoMultipleRuns",
                   FORMAT_PLANE,
                   1,
                   30,
                   {400, 400},
                   0,
                   1,
                   "Results for r=3.800, x=0.900 (m)"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(RunSetup, WaveAreaFollowsTheScreenWidth) {
    // The width is the screen's less 20: 1920 gives 1900, and the default 1024 gives the table's
    // 1004.
    EXPECT_EQ(Prepare(FORMAT_WAVE, 3.8, 0.9, 0, 1920).area, (PlotArea{1900, 200}));
}

TEST(RunSetup, ThreeRunsStartFromTheAdjustedStart) {
    const auto s = Prepare(FORMAT_VALUES, 3.8, 0.9, 1);
    EXPECT_EQ(s.record->m_dXPlus[0], 0.9 + 0.001);
    EXPECT_EQ(s.record->m_dXMinus[0], 0.9 - 0.001);
    // The second entry is 3.8 * 0.901 * 0.099 = 0.33896 above and 3.8 * 0.899 * 0.101 = 0.34504
    // below.
    const char* const plus[] = {"0.90100", "0.33896", "0.85145", "0.48064", "0.94858"};
    const char* const minus[] = {"0.89900", "0.34504", "0.85875", "0.46094", "0.94420"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(FormatText("%7.5f", s.record->m_dXPlus[i]), plus[i]);
        EXPECT_EQ(FormatText("%7.5f", s.record->m_dXMinus[i]), minus[i]);
    }
}

TEST(RunSetup, RBelowOneIsRecordedAndTitledAsReceivedButIteratedAsOne) {
    const auto s = Prepare(FORMAT_VALUES, 0.5, 0.5, 0);
    EXPECT_EQ(s.record->m_strTitle, "Results for r=0.500, x=0.500 (s)");
    EXPECT_EQ(s.record->m_dR, 0.5);
    // Iterated with r = 1: 0.5 * 0.5 = 0.25, then 0.25 * 0.75 = 0.1875. These are exact in binary,
    // so they are compared without tolerance; r = 0.5 would have given 0.125 first.
    const double expected[] = {0.5, 0.25, 0.1875, 0.15234375, 0.1291351318359375};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(s.record->m_dX[i], expected[i]);
    }
    EXPECT_EQ(Prepare(FORMAT_VALUES, 0.999, 0.5, 0).record->m_dX[1], 0.25);
    EXPECT_EQ(Prepare(FORMAT_VALUES, 0.999, 0.5, 0).record->m_dR, 0.999);
}

TEST(RunSetup, RFromTheHighEndIteratesUnchanged) {
    const auto s = Prepare(FORMAT_WAVE, 4.9, 0.5, 0);
    // 4.9 * 0.25 = 1.225 would leave the unit interval, but the entry is 1; from there the factor
    // 1 - x makes the following entries 0.
    EXPECT_EQ(s.record->m_dX[1], 1.0);
    EXPECT_EQ(s.record->m_dX[2], 0.0);
    EXPECT_EQ(s.record->m_dX[299], 0.0);
}

TEST(RunSetup, StartOutsideTheOpenIntervalBeginsAtTheFixedPoint) {
    // Handed to the set-up directly, without the input limits.
    const auto s = Prepare(FORMAT_PLANE, 3.8, 0, 0);
    EXPECT_EQ(s.record->m_strTitle, "Results for r=3.800, x=0.000 (s)");
    EXPECT_EQ(s.record->m_dX[0], 1 - 1 / 3.8);
    for (int i = 0; i <= 41; ++i) {
        EXPECT_EQ(FormatText("%7.5f", s.record->m_dX[i]), "0.73684") << "entry " << i;
    }
    // The fixed point repels at r = 3.8: a rounding error near 1e-16 grows by |2 - 3.8| = 1.8 a
    // step, to about 5e-6 after 42 steps, enough to change the fifth decimal. Reordering the
    // arithmetic of the iteration can move this entry.
    EXPECT_EQ(FormatText("%7.5f", s.record->m_dX[42]), "0.73685");
}

// The start falls back to the fixed point 1 - 1 / r, which is 0 for r = 1, and r = 0.5 is iterated
// as 1 too.
TEST(RunSetup, StartOfOneWithROfAtMostOneGivesZeros) {
    for (double r : {1.0, 0.5}) {
        const auto s = Prepare(FORMAT_VALUES, r, 1, 0);
        for (int i = 0; i < 30; ++i) {
            ASSERT_EQ(s.record->m_dX[i], 0.0) << "r=" << r << " entry " << i;
        }
    }
}

// 0.9995 + 0.001 = 1.0005 is cut to 1, whose successor is 0; 0.0005 - 0.001 is cut to 0, which
// stays 0.
TEST(RunSetup, ShiftedStartsOutsideTheUnitIntervalAreClamped) {
    const auto high = Prepare(FORMAT_VALUES, 3.8, 0.9995, 1);
    EXPECT_EQ(high.record->m_dXPlus[0], 1.0);
    for (int i = 1; i < 30; ++i) {
        ASSERT_EQ(high.record->m_dXPlus[i], 0.0) << "entry " << i;
    }
    const auto low = Prepare(FORMAT_VALUES, 3.8, 0.0005, 1);
    for (int i = 0; i < 30; ++i) {
        ASSERT_EQ(low.record->m_dXMinus[i], 0.0) << "entry " << i;
    }
}

TEST(RunSetup, SingleRunLeavesNeighbourSeriesUntouched) {
    const auto s = Prepare(FORMAT_WAVE, 3.8, 0.9, 0);
    EXPECT_EQ(s.record->m_dXPlus[0], 0.0);
    EXPECT_EQ(s.record->m_dXMinus[0], 0.0);
}

TEST(RunSetup, UnknownFormatReportsThenExitsWithMinusOne) {
    for (int format : {3, -1, 99}) {
        PreparedRun s;
        // Declared outside the try block so that the text outlives the exception. Prepare would
        // lose its messages here, since its local is destroyed as the exception passes.
        std::vector<std::string> messages;
        try {
            PrepareRun(
                *s.record, format, 5, 3.8, 0.9, 0, 1024,
                [&](const std::string& text) { messages.push_back(text); },
                [](int code) { throw ExitCalled{code}; });
            FAIL() << "format " << format << " did not exit";
        } catch (const ExitCalled& exit) {
            EXPECT_EQ(exit.code, -1);
        }
        EXPECT_EQ(messages, std::vector<std::string>{"Program Bug: Unknown Output Format"});
    }
}

}  // namespace

}  // namespace tarvel
