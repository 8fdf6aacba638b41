/*
 * Checks PaintRunRecord by painting records onto a RecordingSurface and comparing the recorded
 * calls, as text or by type. The tests expect the clearing pair first, a white brush and a
 * rectangle over the client area, then the drawing chosen by m_nFormat. Records come from MakeRun,
 * except one filled by hand to keep its call list short.
 */
#include "paint_record.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "recorded_calls.h"
#include "row_name.h"

namespace tarvel {

namespace {

struct FormatCase {
    const char* name;
    int format;
    int width;
    int height;
    // Matching the final call shows that the drawing ran to its end. For the wave, 300 points at 5
    // pixels each centre the last marker on column 1500, past the client width of 1004; for the
    // values, row 29 at 20 pixels a row lies at 580.
    std::string lastCall;
};

class PaintByFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(PaintByFormat, ClearsWithAFramedWhiteRectangleThenDrawsTheFormat) {
    const auto& c = GetParam();
    auto record = MakeRun(c.format, 3.8, 0.9, 0);
    RecordingSurface dc;
    EXPECT_TRUE(PaintRunRecord(dc, *record, c.width, c.height));
    const auto texts = CallTexts(dc.Calls());
    ASSERT_GT(texts.size(), 2u);
    EXPECT_EQ(texts[0], "SelectStockObject(WhiteBrush)");
    EXPECT_EQ(texts[1],
              "Rectangle(0,0," + std::to_string(c.width) + "," + std::to_string(c.height) + ")");
    EXPECT_EQ(texts.back(), c.lastCall);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, PaintByFormat,
    ::testing::Values(FormatCase{"wave: h = client height - 10", FORMAT_WAVE, 1004, 200,
                                 "Rectangle(1498,23,1502,27)"},
                      FormatCase{"values: 30 rows", FORMAT_VALUES, 300, 600,
                                 "TextOutAt(0,580,\"29: 0.18600\")"},
                      FormatCase{"plane: fixed square, whatever the client", FORMAT_PLANE, 123, 45,
                                 "TextOutAt(200,10,\"DONE: Plotted 100 points\")"}));

// A single value of 0.5 makes the scale visible: h = 200 - 10 = 190 and half of it is 95, so the
// midline lies at row 95 and the point lands at row 100, one horizontal step from the left.
TEST(PaintRunRecord, WaveScaleAndMidLineFollowTheClientArea) {
    RunRecord record;
    record.m_nFormat = FORMAT_WAVE;
    record.m_nPoints = 1;
    record.m_nHorzStep = 5;
    record.m_bMidline = 1;
    record.m_dX[0] = 0.5;
    RecordingSurface dc;
    ASSERT_TRUE(PaintRunRecord(dc, record, 1004, 200));
    EXPECT_EQ(CallTexts(dc.Calls()), (std::vector<std::string>{
                                         "SelectStockObject(WhiteBrush)",
                                         "Rectangle(0,0,1004,200)",
                                         "SelectStockObject(BlackPen)",
                                         "MoveTo(5,100)",
                                         "Rectangle(3,98,7,102)",
                                         "MoveTo(0,95)",
                                         "LineTo(1004,95)",
                                     }));
}

// Here h = height - 10 is zero or negative, and for INT_MIN a plain int subtraction would
// overflow. The expected count is the clearing rectangle plus 300 markers for each of three
// series.
TEST(PaintRunRecord, ClientTenPixelsHighOrLessStillPaints) {
    for (const int height : {10, 5, 0, INT_MIN}) {
        SCOPED_TRACE(height);
        const auto record = MakeRun(FORMAT_WAVE, 3.8, 0.9, 1);
        RecordingSurface dc;
        EXPECT_TRUE(PaintRunRecord(dc, *record, 1004, height));
        EXPECT_EQ(CallsOf<RectangleCall>(dc.Calls()).size(), 1u + 3u * 300u);
    }
}

// Clearing does not depend on the format, so a record that cannot be drawn still leaves a blank
// framed area, and the return value tells the caller that nothing followed.
TEST(PaintRunRecord, UnknownFormatClearsAndReportsFalse) {
    for (const int format : {3, -1}) {
        SCOPED_TRACE(format);
        auto record = MakeRun(FORMAT_WAVE, 3.8, 0.9, 0);
        record->m_nFormat = format;
        RecordingSurface dc;
        EXPECT_FALSE(PaintRunRecord(dc, *record, 300, 600));
        EXPECT_EQ(CallTexts(dc.Calls()), (std::vector<std::string>{
                                             "SelectStockObject(WhiteBrush)",
                                             "Rectangle(0,0,300,600)",
                                         }));
    }
}

TEST(PaintRunRecord, PlaneDrawsWithTheRecordedRAndSlowMotion) {
    // For the plane format the last argument of 1 means slow motion, hence the 500 ms pause below.
    // Index 2 + 20 skips the clearing pair and lands on the curve's vertex at u = 0.5: 0.5 * 0.5 *
    // 0.5 = 0.125, times 360 pixels is 45.
    const auto record = MakeRun(FORMAT_PLANE, 0.5, 0.5, 1);
    RecordingSurface dc;
    ASSERT_TRUE(PaintRunRecord(dc, *record, 400, 400));
    // The curve of r = 0.5 (its top at row 370 - 45), although the run iterates with 1.
    EXPECT_EQ(CallTexts(dc.Calls())[2 + 20], "LineTo(190,325)");
    EXPECT_EQ(CallsOf<SleepCall>(dc.Calls()).front().milliseconds, 500);
}

}  // namespace

}  // namespace tarvel
