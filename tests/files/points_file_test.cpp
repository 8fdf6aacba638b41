#include "points_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel {

namespace {

// The file's lines, each without its CR LF; fails when a line lacks it.
std::vector<std::string> Lines(const std::string& file) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < file.size()) {
        const std::size_t end = file.find("\r\n", start);
        if (end == std::string::npos) {
            // ADD_FAILURE records the failure without returning, which the ASSERT macros cannot do
            // in a function that returns a value. The incomplete line is left out of the result.
            ADD_FAILURE() << "last line without CR LF: " << file.substr(start);
            break;
        }
        lines.push_back(file.substr(start, end - start));
        // Steps over both CR and LF. After a final CR LF, start equals the size and the loop ends,
        // so no empty line is added at the end; an empty file gives no lines.
        start = end + 2;
    }
    return lines;
}

std::vector<double> Ramp(int count, double first) {
    std::vector<double> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(first + i / 1000.0);
    }
    return values;
}

// The two example rows: i = 7 with 0.5, 0.25, 0.125 (37 bytes) and i = 12
// with 0.3 (13 bytes).
TEST(PointsFile, ExampleRowsAreExactlyTheirBytes) {
    // Thirteen elements, because the second call below prints rows 0 to 12; the first call prints
    // only rows 0 to 7.
    std::vector<double> x(13, 0.0), plus(13, 0.0), minus(13, 0.0);
    plus[7] = 0.5;
    x[7] = 0.25;
    minus[7] = 0.125;
    const auto threeValueLines =
        Lines(FormatPointsFile("t", 8, 1, x.data(), plus.data(), minus.data()));
    // The title plus rows 0 to 7. This has to be an ASSERT, since indexing lines[8] in a shorter
    // vector would be undefined behaviour.
    ASSERT_EQ(threeValueLines.size(), 9u);
    EXPECT_EQ(threeValueLines[8] + "\r\n", "at  7 x =\t0.50000,\t0.25000,\t0.12500\r\n");
    // Lines removed the CR LF, so its two bytes are added back: 35 + 2 = 37.
    EXPECT_EQ(threeValueLines[8].size() + 2, 37u);

    x[12] = 0.3;
    const auto oneValueLines = Lines(FormatPointsFile("t", 13, 0, x.data(), nullptr, nullptr));
    ASSERT_EQ(oneValueLines.size(), 14u);
    EXPECT_EQ(oneValueLines[13] + "\r\n", "12: 0.30000\r\n");
    EXPECT_EQ(oneValueLines[13].size() + 2, 13u);
}

// --- whole files, byte for byte ----------------------------------------------------

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
// A NaN with its sign bit set, which printf may write as -nan on some platforms; the cases below
// expect nan for either sign.
const double kNegativeNaN = std::copysign(kNaN, -1.0);

// One call of FormatPointsFile and the whole file it must return. The series are listed here as x,
// plus, minus, but a three-value row prints plus, x, minus.
struct BytesCase {
    const char* name;
    std::string title;
    int count;
    int multipleRuns;
    std::vector<double> x, plus, minus;
    std::string bytes;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BytesCase. Without it a failure would print the object's raw bytes.
void PrintTo(const BytesCase& row, std::ostream* out) {
    *out << row.name;
}

class PointsFileBytes : public testing::TestWithParam<BytesCase> {};

TEST_P(PointsFileBytes, AreExactlyTheseBytes) {
    const BytesCase& row = GetParam();
    // One-value rows must not read the other two series.
    const bool three = row.multipleRuns == 1;
    // With null pointers for the unused series, a stray read is likely to crash instead of passing
    // unnoticed.
    EXPECT_EQ(
        FormatPointsFile(row.title, row.count, row.multipleRuns, row.x.data(),
                         three ? row.plus.data() : nullptr, three ? row.minus.data() : nullptr),
        row.bytes);
}

// Values are rounded to five decimals, so 0.8551367999999999 prints as 0.85514, and inf and nan
// are padded to the seven characters of 0.50000. The title's line end is there even for an empty
// title or a count of 0. The title with a NUL needs its explicit length of 5, since a string made
// from the literal alone would already end at ab.
INSTANTIATE_TEST_SUITE_P(
    Files, PointsFileBytes,
    testing::Values(
        BytesCase{"a run with one-value rows",
                  "Results for r=3.800, x=0.900 (s)",
                  3,
                  0,
                  {0.9, 0.3419999999999999, 0.8551367999999999},
                  {},
                  {},
                  "Results for r=3.800, x=0.900 (s)\r\n"
                  " 0: 0.90000\r\n"
                  " 1: 0.34200\r\n"
                  " 2: 0.85514\r\n"},
        BytesCase{"a run with three-value rows: x+, x, x-",
                  "Results for r=3.800, x=0.900 (m)",
                  3,
                  1,
                  {0.9, 0.3419999999999999, 0.8551367999999999},
                  {0.901, 0.33896, 0.85145},
                  {0.899, 0.34504, 0.85875},
                  "Results for r=3.800, x=0.900 (m)\r\n"
                  "at  0 x =\t0.90100,\t0.90000,\t0.89900\r\n"
                  "at  1 x =\t0.33896,\t0.34200,\t0.34504\r\n"
                  "at  2 x =\t0.85145,\t0.85514,\t0.85875\r\n"},
        BytesCase{"an empty title starts with a line end",
                  "",
                  1,
                  0,
                  {0.5},
                  {},
                  {},
                  "\r\n 0: 0.50000\r\n"},
        BytesCase{"an empty title and no points: one line end", "", 0, 0, {0.5}, {}, {}, "\r\n"},
        BytesCase{"every line feed of the title is written as CR LF",
                  "two\nlines",
                  0,
                  0,
                  {},
                  {},
                  {},
                  "two\r\nlines\r\n"},
        BytesCase{"the title ends at a NUL character",
                  std::string("ab\0cd", 5),
                  0,
                  0,
                  {},
                  {},
                  {},
                  "ab\r\n"},
        BytesCase{"three-value row with infinities and NaN",
                  "",
                  1,
                  1,
                  {kNaN},
                  {kInf},
                  {-kInf},
                  "\r\nat  0 x =\t    inf,\t    nan,\t   -inf\r\n"},
        BytesCase{"a NaN of either sign reads nan",
                  "",
                  2,
                  0,
                  {kNaN, kNegativeNaN},
                  {},
                  {},
                  "\r\n 0:     nan\r\n 1:     nan\r\n"},
        BytesCase{"a NaN of either sign reads nan in every column",
                  "",
                  1,
                  1,
                  {kNegativeNaN},
                  {kNegativeNaN},
                  {kNaN},
                  "\r\nat  0 x =\t    nan,\t    nan,\t    nan\r\n"}));

struct RowsCase {
    const char* name;
    int count;
    int multipleRuns;
    // Rows without the title line: the count, capped at 50, and 0 for a negative count.
    int rows;
    const char* lastRow;  // without CR LF; nullptr when there is none
};

void PrintTo(const RowsCase& row, std::ostream* out) {
    *out << row.name;
}

class PointsFileRows : public testing::TestWithParam<RowsCase> {};

TEST_P(PointsFileRows, WritesTheTitleAndAtMost50Rows) {
    const RowsCase& row = GetParam();
    // Room for the largest count; only the first 50 may be read.
    const auto x = Ramp(500, 0.1);
    // Each series starts at its own value, so swapped columns show up: row 49 must read 0.24900,
    // 0.14900, 0.34900.
    const auto plus = Ramp(500, 0.2);
    const auto minus = Ramp(500, 0.3);
    const auto lines = Lines(FormatPointsFile("title", row.count, row.multipleRuns, x.data(),
                                              plus.data(), minus.data()));
    // One more than the rows, for the title. Stopping here on a mismatch also keeps front() and
    // back() off an empty vector.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(row.rows) + 1);
    EXPECT_EQ(lines.front(), "title");
    if (row.lastRow) {
        EXPECT_EQ(lines.back(), row.lastRow);
    }
}

// Counts 50 and 51 sit on either side of the limit and both end with row 49. Flag 2 shows that
// three-value rows need exactly 1, not just a nonzero flag.
INSTANTIATE_TEST_SUITE_P(
    Files, PointsFileRows,
    testing::Values(RowsCase{"wave plot, 300 points: 50 rows", 300, 0, 50, "49: 0.14900"},
                    RowsCase{"values listing, 30 points: 30 rows", 30, 0, 30, "29: 0.12900"},
                    RowsCase{"exactly 50 points: all 50", 50, 0, 50, "49: 0.14900"},
                    RowsCase{"51 points: the first 50", 51, 0, 50, "49: 0.14900"},
                    RowsCase{"series of 400 points: 50 rows", 400, 0, 50, "49: 0.14900"},
                    RowsCase{"no points: the title line only", 0, 0, 0, nullptr},
                    RowsCase{"a negative count: the title line only", -3, 1, 0, nullptr},
                    RowsCase{"multiple runs, 300 points: 50 three-value rows", 300, 1, 50,
                             "at 49 x =\t0.24900,\t0.14900,\t0.34900"},
                    RowsCase{"multiple runs, 30 points: 30 three-value rows", 30, 1, 30,
                             "at 29 x =\t0.22900,\t0.12900,\t0.32900"},
                    RowsCase{"flag 2 is not 1: one-value rows", 30, 2, 30, "29: 0.12900"}));

TEST(PointsFile, ValuesOfAnySizeAreWrittenInFull) {
    const double inf = std::numeric_limits<double>::infinity();
    const double x[] = {
        12.3456789, -0.5,     1e20, -1e300, inf, -inf, std::numeric_limits<double>::quiet_NaN(),
        0.000004,   -0.000004};
    const auto lines = Lines(FormatPointsFile("", 9, 0, x, nullptr, nullptr));
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[1], " 0: 12.34568");
    EXPECT_EQ(lines[2], " 1: -0.50000");
    EXPECT_EQ(lines[3], " 2: 100000000000000000000.00000");
    // -1e300 has 301 digits before the point. The prefix holds the first, which leaves 300, and
    // the point with five decimals adds 6. The digits between are not compared, as the nearest
    // double is not exactly 1e300.
    EXPECT_EQ(lines[4].size(), std::string(" 3: -1").size() + 300 + 6);
    EXPECT_EQ(lines[4].substr(0, 6), " 3: -1");
    EXPECT_EQ(lines[4].substr(lines[4].size() - 6), ".00000");
    EXPECT_EQ(lines[5], " 4:     inf");
    EXPECT_EQ(lines[6], " 5:    -inf");
    EXPECT_EQ(lines[7], " 6:     nan");
    // 0.000004 is less than half of the last printed place, so it rounds to zero; the negative
    // value on the next row keeps its minus sign.
    EXPECT_EQ(lines[8], " 7: 0.00000");
    EXPECT_EQ(lines[9], " 8: -0.00000");
}

}  // namespace

}  // namespace tarvel
