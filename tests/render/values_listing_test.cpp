/*
 * Checks the rows of the values listing as recorded text calls, so no font or image is involved.
 * The tests prepare a run or fill a record by hand, let DrawValuesListing draw it on a
 * RecordingSurface and compare positions and strings. They also fix how the listing treats odd
 * flags and counts outside the series.
 */
#include "values_listing.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "recorded_calls.h"

namespace tarvel {

namespace {

TEST(ValuesListing, SingleRunRowsAtColumnZeroTwentyPixelsApart) {
    const auto record = MakeRun(FORMAT_VALUES, 3.8, 0.5, 0);
    RecordingSurface dc;
    DrawValuesListing(dc, *record);
    const auto texts = CallsOf<TextOutAtCall>(dc.Calls());
    // CallsOf drops the other kinds of call, so equal sizes prove that nothing but text was
    // recorded.
    ASSERT_EQ(texts.size(), dc.Calls().size()) << "text only, no pen or brush";
    ASSERT_EQ(texts.size(), 30u);
    EXPECT_EQ(texts[0], (TextOutAtCall{0, 0, " 0: 0.50000"}));
    EXPECT_EQ(texts[1], (TextOutAtCall{0, 20, " 1: 0.95000"}));
    EXPECT_EQ(texts[10].x, 0);
    EXPECT_EQ(texts[10].y, 200);
    EXPECT_EQ(texts[10].text.substr(0, 4), "10: ");
    EXPECT_EQ(texts[29].y, 580);
}

// Three-run rows differ from single ones in more than their extra values: they start at column 2
// and pad the step with a zero, as in "09: ", where a single row uses a space.
TEST(ValuesListing, MultipleRunsRowsAtColumnTwo) {
    const auto record = MakeRun(FORMAT_VALUES, 3.8, 0.5, 1);
    RecordingSurface dc;
    DrawValuesListing(dc, *record);
    const auto texts = CallsOf<TextOutAtCall>(dc.Calls());
    ASSERT_EQ(texts.size(), 30u);
    EXPECT_EQ(texts[0], (TextOutAtCall{2, 0, "00: 0.50000 -- 0.50100 -- 0.49900"}));
    EXPECT_EQ(texts[9].text.substr(0, 4), "09: ");
    EXPECT_EQ(texts[29].x, 2);
    EXPECT_EQ(texts[29].y, 580);
}

// With r = 4.9 the first step would be 4.9 * 0.5 * 0.5 = 1.225, but the run holds it at 1. The
// next is then 4.9 * 1 * 0 = 0, which yields both edge values in one run.
TEST(ValuesListing, OneAndZeroTakeSevenCharacters) {
    const auto record = MakeRun(FORMAT_VALUES, 4.9, 0.5, 0);
    RecordingSurface dc;
    DrawValuesListing(dc, *record);
    const auto texts = CallsOf<TextOutAtCall>(dc.Calls());
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[1].text, " 1: 1.00000");
    EXPECT_EQ(texts[2].text, " 2: 0.00000");
}

TEST(ValuesListing, FlagOtherThanOneGivesSingleRows) {
    // The neighbours are prepared and present, so only the flag's value can turn the three-run
    // rows off.
    for (const int flag : {2, -1}) {
        auto record = MakeRun(FORMAT_VALUES, 3.8, 0.5, 1);
        record->m_bMultipleRuns = flag;
        RecordingSurface dc;
        DrawValuesListing(dc, *record);
        EXPECT_EQ(ToString(dc.Calls().front()), "TextOutAt(0,0,\" 0: 0.50000\")") << flag;
    }
}

TEST(ValuesListing, NoRowsForNoPoints) {
    for (const int count : {0, -1}) {
        RunRecord record;
        record.m_nPoints = count;
        RecordingSurface dc;
        DrawValuesListing(dc, record);
        EXPECT_TRUE(dc.Calls().empty()) << count;
    }
}

TEST(ValuesListing, ReadsNeitherBeyondTheCountNorBeyondTheSeries) {
    RunRecord record;
    // The NaNs stand behind the one valid value, so a row drawn past the count would add a call
    // and break the comparison.
    for (double& v : record.m_dX) {
        v = std::numeric_limits<double>::quiet_NaN();
    }
    record.m_dX[0] = 0.25;
    record.m_nPoints = 1;
    RecordingSurface dc;
    DrawValuesListing(dc, record);
    EXPECT_EQ(CallTexts(dc.Calls()), std::vector<std::string>{"TextOutAt(0,0,\" 0: 0.25000\")"});

    // One more than the arrays hold: the listing must stop after 500 rows, the last at 499 * 20 =
    // 9980.
    record.m_nPoints = MAX_POINTS + 1;
    record.m_bMultipleRuns = 1;
    RecordingSurface all;
    DrawValuesListing(all, record);
    ASSERT_EQ(all.Calls().size(), static_cast<std::size_t>(MAX_POINTS));
    const auto last = std::get<TextOutAtCall>(all.Calls().back());
    EXPECT_EQ(last.y, 9980);
    EXPECT_EQ(last.text.substr(0, 5), "499: ");
}

}  // namespace

}  // namespace tarvel
