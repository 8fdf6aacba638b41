/*
 * Checks the text that tells which step lies under a mouse column of a wave plot, and its value.
 * WaveRecord builds a record whose values reveal the step and the run they came from, and the
 * table feeds columns to PointReadoutText and compares whole strings. Further tests cover the
 * other formats and values too wide for the usual field.
 */
#include "point_readout.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "row_name.h"

namespace tarvel {

namespace {

std::unique_ptr<RunRecord> WaveRecord(int points, int step, int multiple) {
    auto record = std::make_unique<RunRecord>();
    record->m_nFormat = FORMAT_WAVE;
    record->m_nPoints = points;
    record->m_nHorzStep = step;
    record->m_bMultipleRuns = multiple;
    // The arrays are filled to capacity, not just to the count, so a step read past the last point
    // would show up as a wrong number in the text.
    for (int i = 0; i < MAX_POINTS; ++i) {
        // Value i / 1000 makes the reported step visible in the text.
        record->m_dX[i] = i / 1000.0;
        // The two neighbours hold different constants, so the text "0.500, 0.042, 0.250" proves
        // the order above, main, below.
        record->m_dXPlus[i] = 0.5;
        record->m_dXMinus[i] = 0.25;
    }
    return record;
}

struct ReadoutRow {
    // The generator below uses this as the test name suffix, so it must be unique and hold only
    // letters, digits and underscores.
    const char* name;
    int points, step, multiple, column;
    const char* text;
};

class PointReadout : public ::testing::TestWithParam<ReadoutRow> {};

TEST_P(PointReadout, ReportsTheStepUnderTheMouse) {
    const auto& row = GetParam();
    const auto record = WaveRecord(row.points, row.step, row.multiple);
    EXPECT_EQ(PointReadoutText(*record, row.column), row.text);
}

// The expected step is the column divided by the step width, rounded down, then held between 0 and
// the last point. Column 212 at width 5 gives 42. Markers are drawn 5 pixels further right, so the
// centre of point 42, column 215, gives 43, and at width 1 the centre of point 7, column 12, gives
// 12.
INSTANTIATE_TEST_SUITE_P(
    Table, PointReadout,
    ::testing::Values(
        ReadoutRow{"step5_column0_isStep0", 300, 5, 0, 0, "at 0 x = 0.000"},
        ReadoutRow{"step5_column4_isStep0", 300, 5, 0, 4, "at 0 x = 0.000"},
        ReadoutRow{"step5_column5_isStep1", 300, 5, 0, 5, "at 1 x = 0.001"},
        ReadoutRow{"step5_column9_isStep1", 300, 5, 0, 9, "at 1 x = 0.001"},
        ReadoutRow{"step5_markerCentreOfPoint42_isStep43", 300, 5, 0, 5 + 42 * 5,
                   "at 43 x = 0.043"},
        ReadoutRow{"step10_markerCentreOfPoint42_isStep42", 300, 10, 0, 5 + 420, "at 42 x = 0.042"},
        ReadoutRow{"step2_markerCentre_isTwoOn", 300, 2, 0, 5 + 2 * 7, "at 9 x = 0.009"},
        ReadoutRow{"step1_markerCentre_isFiveOn", 300, 1, 0, 5 + 7, "at 12 x = 0.012"},
        ReadoutRow{"column1495_isLastPoint", 300, 5, 0, 1495, "at 299 x = 0.299"},
        ReadoutRow{"farRight_isLastPoint", 300, 5, 0, 100000, "at 299 x = 0.299"},
        ReadoutRow{"negativeColumn_isStep0", 300, 5, 0, -7, "at 0 x = 0.000"},
        ReadoutRow{"multiple_orderPlusMainMinus", 300, 5, 1, 212, "at 42 x = 0.500, 0.042, 0.250"},
        ReadoutRow{"multipleFlag2_readsOneValue", 300, 5, 2, 212, "at 42 x = 0.042"},
        ReadoutRow{"seriesWithoutPoints_readsNothing", 0, 5, 0, 10,
                   "There are no points to read in this window."}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(PointReadoutOtherFormats, SayItWorksOnlyForWavePlots) {
    for (int format : {FORMAT_VALUES, FORMAT_PLANE}) {
        auto record = WaveRecord(30, 5, 0);
        record->m_nFormat = format;
        EXPECT_EQ(PointReadoutText(*record, 10), "This works only for wave plots");
    }
}

TEST(PointReadoutValues, InfiniteAndHugeSeriesValuesAreWrittenInFull) {
    auto record = WaveRecord(2, 5, 0);
    record->m_dX[0] = std::numeric_limits<double>::infinity();
    record->m_dX[1] = -12345.0;
    // The number is padded to five characters, the length of 0.000, so inf gets two extra spaces.
    // The longer -12345.000 widens the field and is not cut.
    EXPECT_EQ(PointReadoutText(*record, 0), "at 0 x =   inf");
    EXPECT_EQ(PointReadoutText(*record, 5), "at 1 x = -12345.000");
}

}  // namespace

}  // namespace tarvel
