// The plotted values as tab-separated text for a spreadsheet.
#include "plotted_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <ostream>
#include <string>

namespace tarvel {

namespace {

struct ValuesRow {
    const char* name;
    int points;
    int multiple;
    // When true, the header is n and value and only the main column is written, even if multiple
    // is 1.
    bool series;
    std::string expected;
};

// GoogleTest finds this overload by argument-dependent lookup, because it shares a namespace with
// ValuesRow. A failing row is then shown by its title and not as the bytes of the struct.
void PrintTo(const ValuesRow& row, std::ostream* out) {
    *out << row.name;
}

// x: 0.9, 0.342, then NaN with its sign bit set, -inf; x+: 0.901, 1e-300, ...
std::unique_ptr<RunRecord> Record(int points, int multiple) {
    auto record = std::make_unique<RunRecord>();
    record->m_nPoints = points;
    record->m_bMultipleRuns = multiple;
    const double x[] = {0.9, 0.342, -std::numeric_limits<double>::quiet_NaN(),
                        -std::numeric_limits<double>::infinity()};
    // Four steps are filled whatever the count is, so in a row with two points a text that ran
    // past the count would show nan and -inf.
    for (int i = 0; i < 4; ++i) {
        record->m_dX[i] = x[i];
        record->m_dXPlus[i] = i == 1 ? 1e-300 : 0.901;
        // The literal has 18 decimals and the table expects 0.123456789012346, which fixes the
        // output at 15 significant digits.
        record->m_dXMinus[i] = i == 1 ? 0.123456789012345678 : 0.899;
    }
    return record;
}

class PlottedValues : public ::testing::TestWithParam<ValuesRow> {};

TEST_P(PlottedValues, HeaderThenOneRowPerStep) {
    const ValuesRow& row = GetParam();
    EXPECT_EQ(PlottedValuesText(*Record(row.points, row.multiple), row.series), row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlottedValues,
    ::testing::Values(ValuesRow{"one run", 2, 0, false, "n\tx(n)\n0\t0.9\n1\t0.342\n"},
                      ValuesRow{"three runs: main, above, below", 2, 1, false,
                                "n\tx(n)\tx(n), x(0)+0.001\tx(n), x(0)-0.001\n"
                                "0\t0.9\t0.901\t0.899\n"
                                "1\t0.342\t1e-300\t0.123456789012346\n"},
                      ValuesRow{"series: one column of values", 2, 1, true,
                                "n\tvalue\n0\t0.9\n1\t0.342\n"},
                      ValuesRow{"nan without sign, infinity", 4, 0, false,
                                "n\tx(n)\n0\t0.9\n1\t0.342\n2\tnan\n3\t-inf\n"},
                      ValuesRow{"no points: the header alone", 0, 0, false, "n\tx(n)\n"},
                      ValuesRow{"negative count: the header alone", -3, 1, false,
                                "n\tx(n)\tx(n), x(0)+0.001\tx(n), x(0)-0.001\n"}));

// The last expected row is step 499, so the capacity is 500 and the text has 501 newlines: one for
// the header and one for each step held. No values are set here, so that last row reads 0.
TEST(PlottedValuesLimits, ACountBeyondTheCapacityStopsAtIt) {
    auto record = std::make_unique<RunRecord>();
    record->m_nPoints = MAX_POINTS + 100;
    const std::string text = PlottedValuesText(*record, false);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), MAX_POINTS + 1);
    EXPECT_TRUE(text.ends_with("\n499\t0\n")) << text.substr(text.size() - 20);
}

}  // namespace

}  // namespace tarvel
