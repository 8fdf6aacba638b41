#include "series_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "shared_data.h"
#include "temp_folder.h"
#include "utf8_path.h"

namespace tarvel {

namespace {

// The point of a group whose float mean is `mean`.
double Point(float mean) {
    return static_cast<double>(mean) / 20.0 + 0.5;
}

// The point of ten values summed and averaged in floats, as read by hand.
double PointOf(std::initializer_list<float> values) {
    float sum = 0.0f;
    for (const float value : values) {
        sum = sum + value;
    }
    return Point(sum / 10.0f);
}

// `count` copies of `line`.
std::string Repeat(const std::string& line, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += line;
    }
    return text;
}

// Lines "i i\n" for i = first … last.
std::string Counting(int first, int last, const char* end = "\n") {
    std::string text;
    for (int i = first; i <= last; ++i) {
        text += std::to_string(i) + " " + std::to_string(i) + end;
    }
    return text;
}

// Equal points, NaN matching NaN.
void ExpectSamePoints(const std::vector<double>& actual, const std::vector<double>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        if (std::isnan(expected[i])) {
            EXPECT_TRUE(std::isnan(actual[i])) << "point " << i << " is " << actual[i];
        } else {
            EXPECT_EQ(actual[i], expected[i]) << "point " << i;
        }
    }
}

struct ReadCase {
    const char* name;
    std::string bytes;
    std::vector<double> points;  // file order
};

void PrintTo(const ReadCase& row, std::ostream* out) {
    *out << row.name;
}

class SeriesReaderCases : public testing::TestWithParam<ReadCase> {};

TEST_P(SeriesReaderCases, GivesThePointsInFileOrder) {
    ExpectSamePoints(ReadSeriesPoints(GetParam().bytes), GetParam().points);
}

const std::string k255Blanks(255, ' ');
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Group k of these lines averages k: 400 groups and more.
std::string Groups(int groups, int extraLines) {
    std::string text;
    for (int g = 0; g < groups; ++g) {
        text += Repeat("7 " + std::to_string(g) + "\n", 10);
    }
    return text + Repeat("1 99999\n", extraLines);
}

std::vector<double> GroupPoints(int groups) {
    std::vector<double> points;
    for (int g = 0; g < groups; ++g) {
        points.push_back(Point(static_cast<float>(g * 10) / 10.0f));
    }
    return points;
}

INSTANTIATE_TEST_SUITE_P(
    Files, SeriesReaderCases,
    testing::Values(
        ReadCase{"values 0 to 9: one point, 0.725", Counting(0, 9), {Point(4.5f)}},
        ReadCase{"ten lines of -3.5: 0.325", Repeat("12 -3.5\n", 10), {Point(-3.5f)}},
        ReadCase{"25 lines: two points, lines 21 to 25 dropped",
                 Repeat("1 1\n", 10) + Repeat("2 2\n", 10) + Repeat("3 3\n", 5),
                 {Point(1.0f), Point(2.0f)}},
        ReadCase{"empty file: no point", "", {}},
        ReadCase{"nine lines: no point", Counting(1, 9), {}},
        ReadCase{"4005 lines: 400 points", Groups(400, 5), GroupPoints(400)},
        ReadCase{"4010 lines: the 401st group is not read", Groups(401, 0), GroupPoints(400)},
        ReadCase{"a blank line repeats the value read last",
                 Repeat("1 2\n", 4) + "\n" + Repeat("1 4\n", 5),
                 {Point(30.0f / 10.0f)}},
        ReadCase{"a heading repeats the value read last",
                 Repeat("1 2\n", 5) + "Depth\tIce age\n" + Repeat("1 4\n", 4),
                 {Point(28.0f / 10.0f)}},
        ReadCase{"the value read last carries into the next group",
                 Repeat("1 2\n", 9) + "1 5\n" + Repeat("no number\n", 10),
                 {Point(23.0f / 10.0f), Point(5.0f)}},
        ReadCase{"a line before any number contributes 0",
                 "heading\n" + Repeat("1 3\n", 9),
                 {Point(27.0f / 10.0f)}},
        ReadCase{"a line of 300 characters counts as two lines",
                 "1 5" + std::string(252, ' ') + "1 7" + std::string(41, ' ') + "\n" +
                     Repeat("1 1\n", 8),
                 {Point(20.0f / 10.0f)}},
        ReadCase{"a last line without a line feed counts",
                 Repeat("1 1\n", 9) + "1 11",
                 {Point(20.0f / 10.0f)}},
        ReadCase{"CR LF reads as LF", Counting(0, 9, "\r\n"), {Point(4.5f)}},
        ReadCase{"254 characters and CR LF: one line of 255",
                 "1 5" + std::string(251, ' ') + "\r\n" + Repeat("1 1\r\n", 9),
                 {Point(14.0f / 10.0f)}},
        ReadCase{"255 characters and CR LF: the line feed is a line of its own",
                 "1 5" + std::string(252, ' ') + "\r\n" + Repeat("1 1\r\n", 8),
                 {Point(18.0f / 10.0f)}},
        ReadCase{"a lone CR is an ordinary character, not a line end",
                 "1 5\r1 7\n" + Repeat("text\n", 9),
                 {Point(5.0f)}},
        ReadCase{"254 characters and CR CR LF: the first CR is a character, the line splits",
                 "1 5" + std::string(251, ' ') + "\r\r\n" + Repeat("1 1\r\n", 8),
                 {Point(18.0f / 10.0f)}},
        ReadCase{"0x1A ends the file",
                 Repeat("1 1\n", 10) + "\x1A" + Repeat("1 3\n", 10),
                 {Point(1.0f)}},
        ReadCase{"0x1A inside a line ends the file there",
                 Repeat("1 1\n", 9) + "1 2\x1A" + "5\n" + Repeat("1 3\n", 10),
                 {Point(11.0f / 10.0f)}},
        ReadCase{"1.5 2.5 yields 0.5", Repeat("1.5 2.5\n", 10), {Point(0.5f)}},
        ReadCase{"white space, signs, exponent and trailing text",
                 Repeat("  \t-1\t\t +6.5e0 deg C\n", 10),
                 {Point(6.5f)}},
        ReadCase{"an integer alone, a period first or a word first yield no number",
                 Repeat("1 2\n", 7) + "7\n" + ".5 3\n" + "x 5\n",
                 {Point(20.0f / 10.0f)}},
        ReadCase{"nan and inf are no numbers",
                 "1 4\n1 nan\n1 inf\n1 NAN\n1 INFINITY\n" + Repeat("1 -inf\n", 5),
                 {Point(4.0f)}},
        ReadCase{"a NUL character stops the scan",
                 Repeat("1 3\n", 9) + std::string("1\0 5\n", 5),
                 {Point(3.0f)}},
        ReadCase{"sums are rounded to float: 2^24 and nine ones stay 2^24",
                 "1 16777216\n" + Repeat("1 1\n", 9),
                 {Point(16777216.0f / 10.0f)}},
        ReadCase{"tenths sum in floats",
                 Repeat("1 0.1\n", 10),
                 {PointOf({0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f})}},
        ReadCase{"1e39 is beyond the float range: infinity", Repeat("1 1e39\n", 10), {kInf}},
        ReadCase{"-1e39 gives minus infinity", Repeat("1 -1e39\n", 10), {-kInf}},
        ReadCase{"sums beyond the float range overflow to infinity",
                 Repeat("1 3e38\n", 2) + Repeat("1 0\n", 8),
                 {kInf}},
        ReadCase{"both infinities in one group give NaN, the next group recovers",
                 "1 1e39\n1 -1e39\n" + Repeat("1 0\n", 8) + Repeat("1 2\n", 10),
                 {kNaN, Point(2.0f)}},
        ReadCase{"a long line of 255 characters and a line feed: two lines",
                 k255Blanks + "\n" + Repeat("1 1\n", 8),
                 {Point(8.0f / 10.0f)}}));

// Pins the mean-to-point rule the table's Point() restates: three groups in
// file order, means -10, 0 and 10.
TEST(SeriesReader, MeansOfMinus10To10SpanThePlotFrom0To1) {
    const auto points =
        ReadSeriesPoints(Repeat("1 -10\n", 10) + Repeat("1 0\n", 10) + Repeat("1 10\n", 10));
    EXPECT_EQ(points, (std::vector<double>{0.0, 0.5, 1.0}));
}

// --- the real record, used in place -----------------------------------------

TEST(SeriesReaderVostok, TwoColumnRecordGives331PointsOfDeltaTs) {
    TARVEL_SHARED_DATA_OR_SKIP(path, "vostok/vostok_series.txt");
    const auto points = ReadSeriesFile(path);
    ASSERT_TRUE(points) << path;
    // 3,311 lines: 331 groups, the last line dropped.
    ASSERT_EQ(points->size(), 331u);
    // Lines 1 to 10, the most recent: deltaTS 0.00 eight times, -0.81, 0.02.
    EXPECT_EQ(points->front(),
              PointOf({0.00f, 0.00f, 0.00f, 0.00f, 0.00f, 0.00f, 0.00f, 0.00f, -0.81f, 0.02f}));
    EXPECT_NEAR(points->front(), -0.079 / 20 + 0.5, 1e-7);
    // Lines 3301 to 3310, the oldest complete group (ages 416872 to 422135).
    EXPECT_EQ(points->back(),
              PointOf({1.36f, 1.43f, 1.40f, 1.27f, 0.94f, 0.51f, 0.54f, 0.32f, 0.15f, 0.08f}));
    EXPECT_NEAR(points->back(), 0.8 / 20 + 0.5, 1e-7);
    // deltaTS stays within ±10 degrees: every point inside the plot.
    for (const double point : *points) {
        EXPECT_GT(point, 0.0);
        EXPECT_LT(point, 1.0);
    }
}

TEST(SeriesReaderVostok, DistributedFileReadsItsHeaderAndIceAges) {
    TARVEL_SHARED_DATA_OR_SKIP(path, "vostok/deutnat.txt");
    const auto points = ReadSeriesFile(path);
    ASSERT_TRUE(points) << path;
    // 3,422 lines: 110 header lines, the column heading, 3,311 rows; the
    // last two rows are an unfinished group.
    ASSERT_EQ(points->size(), 342u);
    // No header line yields a number ("138 mbs and between ..." yields the
    // integer only), so the first eleven groups sum zeros.
    for (std::size_t i = 0; i < 11; ++i) {
        EXPECT_EQ((*points)[i], 0.5) << "point " << i;
    }
    // Lines 111 to 120: the heading (still 0), then rows 0 to 8. A row
    // "1\t17\t-438\t0.00" scans depth as the integer and the ice age as the
    // number, so the series averages ice ages, not temperatures.
    EXPECT_EQ((*points)[11],
              PointOf({0.0f, 0.0f, 17.0f, 35.0f, 53.0f, 72.0f, 91.0f, 110.0f, 129.0f, 149.0f}));
    EXPECT_NEAR((*points)[11], 65.6 / 20 + 0.5, 1e-6);
    // Lines 3411 to 3420: rows 3299 to 3308.
    EXPECT_EQ(points->back(), PointOf({416327.0f, 416872.0f, 417419.0f, 417969.0f, 418526.0f,
                                       419095.0f, 419682.0f, 420281.0f, 420888.0f, 421507.0f}));
    EXPECT_NEAR(points->back(), 418856.6 / 20 + 0.5, 1e-3);
}

// --- reading a file by its path -------------------------------------------------

class SeriesFileTest : public testing::Test {
  protected:
    std::string Write(const char* name, const std::string& bytes) {
        const std::string path = m_folder.File(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    TempFolder m_folder;
};

TEST_F(SeriesFileTest, ReadsTheBytesOfTheFileAsTheyAre) {
    const std::string bytes = Counting(0, 9, "\r\n") + "\x1A" + Counting(0, 9);
    const auto points = ReadSeriesFile(Write("series.txt", bytes));
    ASSERT_TRUE(points);
    ExpectSamePoints(*points, {Point(4.5f)});
}

// The name comes as UTF-8. On Windows the file must be opened by its UTF-16
// name: no narrow code page holds e-acute, u-umlaut and Japanese together.
TEST_F(SeriesFileTest, ReadsAFileWhoseFolderAndNameAreNotAscii) {
    const std::string folder = "Reihe \xC3\xA9\xC3\xBC";                // é ü
    const std::string path = folder + "/\xE6\x97\xA5\xE6\x9C\xAC.txt";  // 日本
    ASSERT_TRUE(std::filesystem::create_directory(PathFromUtf8(m_folder.File(folder))));
    std::ofstream(PathFromUtf8(m_folder.File(path)), std::ios::binary) << Counting(0, 9);
    const auto points = ReadSeriesFile(m_folder.File(path));
    ASSERT_TRUE(points);
    ExpectSamePoints(*points, {Point(4.5f)});
}

TEST_F(SeriesFileTest, MissingFileOrFolderCannotBeOpened) {
    EXPECT_FALSE(ReadSeriesFile(m_folder.File("missing.txt")));
    EXPECT_FALSE(ReadSeriesFile(m_folder.Path().string()));
    EXPECT_FALSE(ReadSeriesFile(""));
}

TEST_F(SeriesFileTest, LongestLinesUpToTheLastByteNeededReadAsInFull) {
    // 4000 lines of 254 characters and CR LF take every byte the reader
    // reads; each line's number ends just before its CR LF.
    std::string bytes;
    for (int i = 0; i < 4000; ++i) {
        const std::string number = std::to_string(i % 97);
        std::string line(254, ' ');
        line.front() = '1';
        line.replace(line.size() - number.size(), number.size(), number);
        bytes += line;
        bytes += "\r\n";
    }
    ASSERT_EQ(bytes.size(), SERIES_MAX_BYTES);
    bytes += Repeat("1 1000\n", 20000);
    const auto points = ReadSeriesFile(Write("long.txt", bytes));
    ASSERT_TRUE(points);
    ASSERT_EQ(points->size(), 400u);
    ExpectSamePoints(*points, ReadSeriesPoints(bytes));
    // Lines 3991 to 4000 hold 3990 % 97 = 13 to 22.
    EXPECT_EQ(points->back(), PointOf({13, 14, 15, 16, 17, 18, 19, 20, 21, 22}));
}

#ifdef __linux__
TEST(SeriesFileEndless, EndlessFileStopsAfter4000Lines) {
    // Zeros without end: lines of 255 NUL characters, each yielding no number.
    const auto points = ReadSeriesFile("/dev/zero");
    ASSERT_TRUE(points);
    ExpectSamePoints(*points, std::vector<double>(400, 0.5));
}
#endif

}  // namespace

}  // namespace tarvel
