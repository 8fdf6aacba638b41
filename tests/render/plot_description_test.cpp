/*
 * Checks the one-sentence description of a plot against exact strings. Each table row goes through
 * PrepareRun into a new record, and PlotDescription must then word the format, step count, r, x(0)
 * and option as listed. A separate test leaves PrepareRun out and covers the empty record and a
 * series read from a file.
 */
#include "plot_description.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "row_name.h"
#include "run_setup.h"

namespace tarvel {

namespace {

struct DescriptionRow {
    const char* name;
    int format;
    double r, x0;
    // The meaning depends on the format: for wave and values rows 1 asks for three runs, while for
    // a plane row it asks for slow motion and the expected step count drops from 100 to 30.
    int optionFlag;
    const char* text;
};

class PlotDescriptionOfRun : public ::testing::TestWithParam<DescriptionRow> {};

// The record as the dialog's Run buttons prepare it.
TEST_P(PlotDescriptionOfRun, SaysWhatThePictureShows) {
    const auto& row = GetParam();
    auto record = std::make_unique<RunRecord>();
    // Both callbacks fail the test, so a row passes only if PrepareRun accepts its numbers without
    // calling either. That includes x(0) = 7, which is replaced and not reported.
    PrepareRun(
        *record, row.format, 5, row.r, row.x0, row.optionFlag, 1280,
        [](const std::string& text) { FAIL() << text; }, [](int) { FAIL(); });
    EXPECT_EQ(PlotDescription(*record), row.text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlotDescriptionOfRun,
    ::testing::Values(
        DescriptionRow{"wave_threeRuns", FORMAT_WAVE, 3.8, 0.9, 1,
                       "Wave plot of 300 steps for r = 3.8, x(0) = 0.9, three runs"},
        DescriptionRow{"wave_oneRun_digitsAsTyped", FORMAT_WAVE, 3.56995, 0.123456789012345, 0,
                       "Wave plot of 300 steps for r = 3.56995, x(0) = 0.123456789012345, one run"},
        DescriptionRow{"values_threeRuns", FORMAT_VALUES, 2.5, 0.3, 1,
                       "Values listing of 30 steps for r = 2.5, x(0) = 0.3, three runs"},
        DescriptionRow{"plane", FORMAT_PLANE, 3.8, 0.9, 0,
                       "Plane plot of 100 steps for r = 3.8, x(0) = 0.9, over the parabola and "
                       "the diagonal"},
        DescriptionRow{"plane_slowMotion", FORMAT_PLANE, 2, 0.3, 1,
                       "Plane plot of 30 steps for r = 2, x(0) = 0.3, over the parabola and the "
                       "diagonal, in slow motion"},
        // x(0) outside 0 < x(0) < 1 starts the run at the equilibrium 1 - 1/r.
        DescriptionRow{"x0OutOfRange_startsAtEquilibrium", FORMAT_WAVE, 2, 7, 0,
                       "Wave plot of 300 steps for r = 2, x(0) = 0.5, one run"}));

TEST(PlotDescription, SeriesFromAFileAndEmptyRecord) {
    auto record = std::make_unique<RunRecord>();
    EXPECT_EQ(PlotDescription(*record), "Empty plot");
    // With the fields set by hand and no run prepared, the sentence counts points instead of steps
    // and gives no r or x(0).
    record->m_nFormat = FORMAT_WAVE;
    record->m_nPoints = 400;
    record->m_bMidline = 1;
    EXPECT_EQ(PlotDescription(*record),
              "Wave plot of 400 points read from a file, with a mid-line");
}

}  // namespace

}  // namespace tarvel
