/*
 * Checks the wave plot call by call on a RecordingSurface. The first part drives DrawSeries alone,
 * with exact coordinates for its points and markers. The second drives DrawWavePlot, which draws
 * up to three series and an optional mid-line from a RunRecord. Both parts also pass extreme
 * numbers and expect coordinates to saturate and counts to be limited.
 */
#include "wave_plot.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "pixel.h"
#include "recorded_calls.h"
#include "row_name.h"

namespace tarvel {

namespace {

// Serves both as a bad input value and as a filler that shows when a series is read too far.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// ---- DrawSeries -----------------------------------------------------------

struct SeriesCase {
    const char* name;
    // Height in pixels of the value 1. The plot passes the client height less 10 here, so a client
    // 200 high gives 190.
    int scale;
    // Row of the value 0. Rows grow downward, so the scaled value is subtracted from it: 195 - 190
    // * 0.5 = 100.
    int baseY;
    int step;
    std::vector<double> values;
    // The whole recording in order, so an extra, missing or swapped call fails the case as well as
    // a wrong coordinate.
    std::vector<std::string> calls;
};

class DrawSeriesCalls : public ::testing::TestWithParam<SeriesCase> {};

TEST_P(DrawSeriesCalls, RecordsThesePointsAndMarkers) {
    const auto& c = GetParam();
    // An empty list still gives a valid pointer to no elements, so the case with a count of 0 may
    // not read even one value.
    const auto values = ExactCopy(c.values);
    RecordingSurface dc;
    DrawSeries(dc, c.scale, c.baseY, c.step, static_cast<int>(c.values.size()), values.get());
    EXPECT_EQ(CallTexts(dc.Calls()), c.calls);
}

// The saturation bound as text, for joining into the expected calls.
const std::string kLimit = std::to_string(kPixelLimit);

// Point i lies in column 5 + i * step, and its marker reaches 2 pixels to each side. The first
// point is a MoveTo, later ones a LineTo, each followed by its marker. The rows fit adding a half
// and dropping the fraction: 13.5 becomes 14, but -5 becomes -4, which is why scale -5 on base 0
// gives row 4. NaN lands where plus infinity does, at the top.
INSTANTIATE_TEST_SUITE_P(
    Geometry, DrawSeriesCalls,
    ::testing::Values(
        SeriesCase{"h=190: 0.5 at row 100, first point at column 5",
                   190,
                   195,
                   5,
                   {0.5},
                   {"MoveTo(5,100)", "Rectangle(3,98,7,102)"}},
        SeriesCase{
            "value 1 at row 5, value 0 at row h+5",
            190,
            195,
            5,
            {1.0, 0.0},
            {"MoveTo(5,5)", "Rectangle(3,3,7,7)", "LineTo(10,195)", "Rectangle(8,193,12,197)"}},
        SeriesCase{"rows round the double product: 100 * 0.145 is 14.4999..., row 91",
                   100,
                   105,
                   20,
                   {0.125, 0.135, 0.145},
                   {"MoveTo(5,92)", "Rectangle(3,90,7,94)", "LineTo(25,91)",
                    "Rectangle(23,89,27,93)", "LineTo(45,91)", "Rectangle(43,89,47,93)"}},
        SeriesCase{"a count of 0 draws nothing", 190, 195, 5, {}, {}},
        SeriesCase{"a step of 0 keeps every point in column 5",
                   190,
                   195,
                   0,
                   {0.2, 0.8, 0.2},
                   {"MoveTo(5,157)", "Rectangle(3,155,7,159)", "LineTo(5,43)",
                    "Rectangle(3,41,7,45)", "LineTo(5,157)", "Rectangle(3,155,7,159)"}},
        SeriesCase{"scale 0 (client 10 high) puts every value on the base row",
                   0,
                   5,
                   5,
                   {0.0, 1.0},
                   {"MoveTo(5,5)", "Rectangle(3,3,7,7)", "LineTo(10,5)", "Rectangle(8,3,12,7)"}},
        SeriesCase{"negative scale (client 5 high) turns the plot over",
                   -5,
                   0,
                   5,
                   {1.0},
                   {"MoveTo(5,4)", "Rectangle(3,2,7,6)"}},
        SeriesCase{"hostile values saturate instead of overflowing",
                   190,
                   195,
                   5,
                   {kNaN, kInf, -kInf, 1e300},
                   {"MoveTo(5," + std::to_string(195 - kPixelLimit) + ")",
                    "Rectangle(3," + std::to_string(193 - kPixelLimit) + ",7," +
                        std::to_string(197 - kPixelLimit) + ")",
                    "LineTo(10," + std::to_string(195 - kPixelLimit) + ")",
                    "Rectangle(8," + std::to_string(193 - kPixelLimit) + ",12," +
                        std::to_string(197 - kPixelLimit) + ")",
                    "LineTo(15," + kLimit + ")",
                    "Rectangle(13," + std::to_string(kPixelLimit - 2) + ",17," +
                        std::to_string(kPixelLimit + 2) + ")",
                    "LineTo(20," + std::to_string(195 - kPixelLimit) + ")",
                    "Rectangle(18," + std::to_string(193 - kPixelLimit) + ",22," +
                        std::to_string(197 - kPixelLimit) + ")"}},
        SeriesCase{"a hostile step saturates the column",
                   190,
                   195,
                   INT_MAX,
                   {0.5, 0.5},
                   {"MoveTo(5,100)", "Rectangle(3,98,7,102)", "LineTo(" + kLimit + ",100)",
                    "Rectangle(" + std::to_string(kPixelLimit - 2) + ",98," +
                        std::to_string(kPixelLimit + 2) + ",102)"}}));

// The pointer is valid and the value drawable, so only the negative count can keep the recording
// empty.
TEST(DrawSeries, NegativeCountDrawsNothing) {
    RecordingSurface dc;
    const double value = 0.5;
    DrawSeries(dc, 190, 195, 5, -1, &value);
    EXPECT_TRUE(dc.Calls().empty());
}

// The signs are opposed in the two calls so that both the row, base minus scaled value, and the
// column, 5 + i * step, are pushed beyond int in both directions.
TEST(DrawSeries, ExtremeScaleAndBaseStayInsideTheSaturatedRange) {
    const auto values = ExactCopy(std::vector<double>{1.0, -1.0, 0.0});
    RecordingSurface dc;
    DrawSeries(dc, INT_MAX, INT_MIN, INT_MIN, 3, values.get());
    DrawSeries(dc, INT_MIN, INT_MAX, INT_MAX, 3, values.get());
    // The extra 2 is for the markers: the point itself is held to the limit first, and its
    // rectangle is then laid 2 pixels around it.
    EXPECT_TRUE(AllCoordinatesWithin(dc.Calls(), kPixelLimit + 2));
}

// ---- the wave branch ------------------------------------------------------

TEST(WavePlot, MultipleRunsDrawRedThenGreenThenBlackLast) {
    const auto record = MakeRun(FORMAT_WAVE, 3.8, 0.9, 1);
    RecordingSurface dc;
    DrawWavePlot(dc, *record, 190, 1004);
    const auto& calls = dc.Calls();
    // Per run: one pen selection, MoveTo, 299 LineTo and 300 markers.
    ASSERT_EQ(calls.size(), 3u * 601u);
    // Colours keep red in the lowest byte, so 0x000080 is dark red and 0x008000 dark green. Black
    // comes last and therefore covers the neighbours where the runs overlap.
    EXPECT_EQ(ToString(calls[0]), "SelectObject(pen solid 1 0x000080)");
    EXPECT_EQ(ToString(calls[601]), "SelectObject(pen solid 1 0x008000)");
    EXPECT_EQ(ToString(calls[1202]), "SelectStockObject(BlackPen)");

    // Each run is its own series, from its own start.
    const auto rowOf = [](double v) { return std::to_string(195 - ToPixel(190 * v)); };
    // Red is the run started above x(0) and green the one started below. Comparing the first row
    // of each series shows that no array is drawn twice or under the wrong pen.
    EXPECT_EQ(ToString(calls[1]), "MoveTo(5," + rowOf(record->m_dXPlus[0]) + ")");
    EXPECT_EQ(ToString(calls[602]), "MoveTo(5," + rowOf(record->m_dXMinus[0]) + ")");
    EXPECT_EQ(ToString(calls[1203]), "MoveTo(5," + rowOf(record->m_dX[0]) + ")");
    // Point 299 lies at column 1500 with a step of 5, whatever the window width.
    EXPECT_EQ(ToString(calls.back()), "Rectangle(1498,23,1502,27)");
    // The line to a point comes before its marker, so the marker covers the line's end. The column
    // is 5 + 299 * 5 = 1500, beyond the 1004 pixels of the window, and is still drawn.
    EXPECT_EQ(ToString(calls[calls.size() - 2]), "LineTo(1500,25)");
}

struct FlagCase {
    const char* name;
    int multipleRuns;
    int midline;
    // Whether the red and green runs are expected, which is the case only for a multipleRuns of
    // exactly 1.
    bool neighbours;
    // Whether the mid-line is expected, which adds one MoveTo and one LineTo at the end.
    bool line;
};

class WavePlotFlags : public ::testing::TestWithParam<FlagCase> {};

TEST_P(WavePlotFlags, AreTestedForOne) {
    const auto& c = GetParam();
    // The run is prepared with its neighbours and the flags are overwritten afterwards, so the
    // data is the same in each case and only the flags decide what is drawn.
    auto record = MakeRun(FORMAT_WAVE, 3.8, 0.9, 1);
    record->m_bMultipleRuns = c.multipleRuns;
    record->m_bMidline = c.midline;
    RecordingSurface dc;
    DrawWavePlot(dc, *record, 190, 1004);
    const auto texts = CallTexts(dc.Calls());
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front() == "SelectObject(pen solid 1 0x000080)", c.neighbours);
    // One series is 601 calls, so both flags at 1 give 3 * 601 + 2 = 1805, and neither gives 601.
    EXPECT_EQ(texts.size(), (c.neighbours ? 3u * 601u : 601u) + (c.line ? 2u : 0u));
    if (c.line) {
        // The line runs at 190 / 2 = 95, while a value of 0.5 is plotted at row 100, because the
        // mid-line leaves out the 5 pixels of top margin.
        EXPECT_EQ(texts[texts.size() - 2], "MoveTo(0,95)");
        EXPECT_EQ(texts.back(), "LineTo(1004,95)");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Flags, WavePlotFlags,
    ::testing::Values(FlagCase{"neither", 0, 0, false, false}, FlagCase{"both 1", 1, 1, true, true},
                      FlagCase{"midline 1 only: line at h/2, not h/2 + 5", 0, 1, false, true},
                      FlagCase{"2 counts as 0", 2, 2, false, false},
                      FlagCase{"-1 counts as 0", -1, -1, false, false}));

TEST(WavePlot, ReadsNoValueBeyondTheCount) {
    RunRecord record;
    for (double* series : {record.m_dX, record.m_dXPlus, record.m_dXMinus}) {
        for (int i = 0; i < MAX_POINTS; ++i) {
            // A NaN that was read would be plotted at the saturation limit, far outside the range
            // checked at the end, even if the number of calls stayed right.
            series[i] = i < 3 ? 0.5 : kNaN;
        }
    }
    record.m_nPoints = 3;
    record.m_bMultipleRuns = 1;
    record.m_nHorzStep = 5;
    RecordingSurface dc;
    DrawWavePlot(dc, record, 190, 1004);
    // Each run of three points takes 7 calls: one pen selection, one MoveTo, two LineTo and three
    // markers.
    EXPECT_EQ(dc.Calls().size(), 3u * 7u);
    EXPECT_TRUE(AllCoordinatesWithin(dc.Calls(), 2000));
}

TEST(WavePlot, CountIsHeldToTheSeriesCapacity) {
    RunRecord record;
    record.m_nPoints = MAX_POINTS + 100;
    record.m_nHorzStep = 1;
    RecordingSurface dc;
    DrawWavePlot(dc, record, 190, 1004);
    // Each point drawn has exactly one marker, so counting rectangles counts the points.
    EXPECT_EQ(CallsOf<RectangleCall>(dc.Calls()).size(), static_cast<std::size_t>(MAX_POINTS));
}

TEST(WavePlot, ClientTenPixelsHighOrLessStillDraws) {
    // The height passed in is that of the client less 10, so these stand for clients 10, 5 and 0
    // pixels high.
    for (const int h : {0, -5, -10}) {
        SCOPED_TRACE(h);
        auto record = MakeRun(FORMAT_WAVE, 3.8, 0.9, 0);
        record->m_bMidline = 1;
        RecordingSurface dc;
        DrawWavePlot(dc, *record, h, 1004);
        const auto moves = CallsOf<MoveToCall>(dc.Calls());
        // One MoveTo starts the single series and the other starts the mid-line.
        ASSERT_EQ(moves.size(), 2u);
        // Integer division drops the fraction toward zero, so a height of -5 puts the line at row
        // -2.
        EXPECT_EQ(moves.back().y, h / 2);
        EXPECT_EQ(CallsOf<RectangleCall>(dc.Calls()).size(), 300u);
    }
}

TEST(WavePlot, HostilePlotHeightDoesNotOverflow) {
    auto record = MakeRun(FORMAT_WAVE, 3.8, 0.9, 1);
    record->m_bMidline = 1;
    // The base row is the height plus 5, which no longer fits an int for INT_MAX, and the scaled
    // values go just as far out for INT_MIN.
    for (const int h : {INT_MAX, INT_MIN}) {
        SCOPED_TRACE(h);
        RecordingSurface dc;
        DrawWavePlot(dc, *record, h, INT_MAX);
        // Taken out of the surface as a list of its own, because it is shortened below.
        std::vector<SurfaceCall> calls = dc.TakeCalls();
        ASSERT_EQ(calls.size(), 3u * 601u + 2u);
        // The midline lies at h/2 across the whole client width, which needs
        // no saturation; the series' points and markers saturate.
        EXPECT_EQ(ToString(calls[calls.size() - 2]), "MoveTo(0," + std::to_string(h / 2) + ")");
        EXPECT_EQ(ToString(calls.back()),
                  "LineTo(" + std::to_string(INT_MAX) + "," + std::to_string(h / 2) + ")");
        // The mid-line ends at column INT_MAX and would fail the range check, so its two calls are
        // removed and only the series are tested.
        calls.resize(calls.size() - 2);
        EXPECT_TRUE(AllCoordinatesWithin(calls, kPixelLimit + 2));
    }
}

}  // namespace

}  // namespace tarvel
