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
            ADD_FAILURE() << "last line without CR LF: " << file.substr(start);
            break;
        }
        lines.push_back(file.substr(start, end - start));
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

TEST(PointsFile, ThreeValueRowIsTheDocumentedBytes) {
    std::vector<double> x(8, 0.0), plus(8, 0.0), minus(8, 0.0);
    plus[7] = 0.5;
    x[7] = 0.25;
    minus[7] = 0.125;
    const auto lines = Lines(FormatPointsFile("t", 8, 1, x.data(), plus.data(), minus.data()));
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[8] + "\r\n", "at  7 x =\t0.50000,\t0.25000,\t0.12500\r\n");
    EXPECT_EQ(lines[8].size() + 2, 37u);
}

TEST(PointsFile, OneValueRowIsTheDocumentedBytes) {
    std::vector<double> x(13, 0.0);
    x[12] = 0.3;
    const auto lines = Lines(FormatPointsFile("t", 13, 0, x.data(), nullptr, nullptr));
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[13] + "\r\n", "12: 0.30000\r\n");
    EXPECT_EQ(lines[13].size() + 2, 13u);
}

TEST(PointsFile, WholeFileOfARunByteForByte) {
    const double x[] = {0.9, 0.3419999999999999, 0.8551367999999999};
    const double plus[] = {0.901, 0.33896, 0.85145};
    const double minus[] = {0.899, 0.34504, 0.85875};
    EXPECT_EQ(FormatPointsFile("Results for r=3.800, x=0.900 (s)", 3, 0, x, nullptr, nullptr),
              "Results for r=3.800, x=0.900 (s)\r\n"
              " 0: 0.90000\r\n"
              " 1: 0.34200\r\n"
              " 2: 0.85514\r\n");
    EXPECT_EQ(FormatPointsFile("Results for r=3.800, x=0.900 (m)", 3, 1, x, plus, minus),
              "Results for r=3.800, x=0.900 (m)\r\n"
              "at  0 x =\t0.90100,\t0.90000,\t0.89900\r\n"
              "at  1 x =\t0.33896,\t0.34200,\t0.34504\r\n"
              "at  2 x =\t0.85145,\t0.85514,\t0.85875\r\n");
}

struct RowsCase {
    const char* name;
    int count;
    int multipleRuns;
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
    const auto plus = Ramp(500, 0.2);
    const auto minus = Ramp(500, 0.3);
    const auto lines = Lines(FormatPointsFile("title", row.count, row.multipleRuns, x.data(),
                                              plus.data(), minus.data()));
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(row.rows) + 1);
    EXPECT_EQ(lines.front(), "title");
    if (row.lastRow) {
        EXPECT_EQ(lines.back(), row.lastRow);
    }
}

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

TEST(PointsFile, EmptyTitleStartsWithALineEnd) {
    const double x[] = {0.5};
    EXPECT_EQ(FormatPointsFile("", 1, 0, x, nullptr, nullptr), "\r\n 0: 0.50000\r\n");
    EXPECT_EQ(FormatPointsFile("", 0, 0, x, nullptr, nullptr), "\r\n");
}

TEST(PointsFile, EveryLineFeedOfTheTitleIsWrittenAsCrLf) {
    EXPECT_EQ(FormatPointsFile("two\nlines", 0, 0, nullptr, nullptr, nullptr), "two\r\nlines\r\n");
}

TEST(PointsFile, TitleEndsAtANulCharacter) {
    EXPECT_EQ(FormatPointsFile(std::string_view("ab\0cd", 5), 0, 0, nullptr, nullptr, nullptr),
              "ab\r\n");
}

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
    EXPECT_EQ(lines[4].size(), std::string(" 3: -1").size() + 300 + 6);
    EXPECT_EQ(lines[4].substr(0, 6), " 3: -1");
    EXPECT_EQ(lines[4].substr(lines[4].size() - 6), ".00000");
    EXPECT_EQ(lines[5], " 4:     inf");
    EXPECT_EQ(lines[6], " 5:    -inf");
    EXPECT_EQ(lines[7], " 6:     nan");
    EXPECT_EQ(lines[8], " 7: 0.00000");
    EXPECT_EQ(lines[9], " 8: -0.00000");
}

TEST(PointsFile, ThreeValueRowsWithInfinitiesAndNaN) {
    const double inf = std::numeric_limits<double>::infinity();
    const double plus[] = {inf};
    const double x[] = {std::numeric_limits<double>::quiet_NaN()};
    const double minus[] = {-inf};
    EXPECT_EQ(FormatPointsFile("", 1, 1, x, plus, minus),
              "\r\nat  0 x =\t    inf,\t    nan,\t   -inf\r\n");
}

}  // namespace

}  // namespace tarvel
