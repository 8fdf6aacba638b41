// The orbit window's texts, axis ticks and pictures, without a window.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "decimal_scan.h"
#include "orbit_axis_ticks.h"
#include "orbit_picture.h"
#include "orbit_text.h"
#include "row_name.h"
#include "text_format.h"

namespace tarvel {

namespace {

// Checks the strings, tick positions and pixels that the orbit functions derive from plain values.
// The thread through the text tests is the pixel: a view and its width or height fix how wide a
// column or row is, and that decides how many digits a number needs in a caption, a description or
// a figure's line. Texts are compared literally or read back with ScanDouble; images are built
// from small hand-made arrays and probed pixel by pixel. Parameter tables hold the cases, and
// small helpers build each OrbitStatus, so no test depends on another.
int SignificantDigits(const std::string& text) {
    int digits = 0;
    // Zeros before the first nonzero digit do not count, those after it do: "0.0120" has three
    // digits, and "0" has none.
    bool leading = true;
    for (const char c : text) {
        // The exponent's digits say nothing about precision: "1.5e-07" counts as two.
        if (c == 'e') {
            break;
        }
        if (c >= '1' && c <= '9') {
            leading = false;
        }
        if (c >= '0' && c <= '9' && !leading) {
            ++digits;
        }
    }
    return digits;
}

// width is the number of columns the view's r range is divided into.
struct ViewRow {
    const char* name;
    OrbitView view;
    int width;
};

class EveryColumn : public ::testing::TestWithParam<ViewRow> {};

// The r a click writes: in its column, in the fewest digits. With one digit
// fewer, the decimal nearest the column's centre (and so every other decimal
// of that length) lies outside the column.
TEST_P(EveryColumn, GetsTheFewestDigitsThatNameIt) {
    const ViewRow& row = GetParam();
    for (int column = 0; column < row.width; ++column) {
        const ShortDecimal r = OrbitColumnDecimal(row.view, row.width, column);
        // The decimal must lead back to the column it was made for, or a click would name a
        // neighbour's r.
        ASSERT_EQ(OrbitColumnOf(row.view, row.width, r.value), column) << r.text;
        // The text and the value are two forms of one number: whoever reads the text must get
        // exactly that double.
        ASSERT_EQ(ScanDouble(r.text)->value, r.value);
        const int digits = SignificantDigits(r.text);
        // A single digit cannot be shortened: printf's %g takes precision 0 as 1, so the shorter
        // text would be the same one.
        if (digits > 1) {
            // The inner call builds the format, the outer one applies it to the column's centre.
            // Column 0 of 1500 over 2.5 to 4 reaches from 2.5 to 2.501 and is named "2.5"; its
            // centre 2.5005 under "%.1g" becomes "3", far outside.
            const std::string fewer = FormatText(FormatText("%%.%dg", digits - 1),
                                                 OrbitColumnR(row.view, row.width, column));
            ASSERT_NE(OrbitColumnOf(row.view, row.width, ScanDouble(fewer)->value), column)
                << "column " << column << ": " << r.text << " could be " << fewer;
        }
    }
}

// The widths vary how columns fall on round decimals: 1500 makes them 0.001 wide, 977 puts their
// edges at uneven places. Near the precision limit a column is only 6 ulps wide, and near zero the
// decimals can need an exponent.
INSTANTIATE_TEST_SUITE_P(
    Table, EveryColumn,
    ::testing::Values(ViewRow{"default1500", kDefaultOrbitView, 1500},
                      ViewRow{"default977", kDefaultOrbitView, 977},
                      ViewRow{"tenthsOfAThousandth", OrbitView{3.8, 3.9, 0, 1}, 1000},
                      ViewRow{"nearThePrecisionLimit",
                              OrbitView{3.5699456718709449,
                                        3.5699456718709449 + 600 * 6 * 4.440892098500626e-16, 0, 1},
                              600},
                      ViewRow{"nearZero", OrbitView{0, 1e-6, 0, 1}, 300}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(OrbitColumnDecimal, ReadsAsTheBriefDecimalOfItsColumn) {
    // Columns a six-thousandth wide: five digits name the one of 1 + sqrt(8).
    const int column = OrbitColumnOf(kDefaultOrbitView, 9000, 3.828427124746190);
    // Column 7970 reaches from about 3.82833 to 3.8285, so 3.8284 lies in it and 3.828 does not.
    EXPECT_EQ(OrbitColumnDecimal(kDefaultOrbitView, 9000, column).text, "3.8284");
    // A column owns its left edge, so the first one can be named by the view's own lower end.
    EXPECT_EQ(OrbitColumnDecimal(kDefaultOrbitView, 1500, 0).text, "2.5");
    // x = 1 is the top row's.
    EXPECT_EQ(OrbitRowDecimal(kDefaultOrbitView, 100, 0).text, "1");
    // The centre 0.985 rounds to 0.98 in binary, which is the next row's;
    // 0.99 is still this one's.
    EXPECT_EQ(OrbitRowDecimal(kDefaultOrbitView, 100, 1).text, "0.99");
}

struct CaptionRow {
    const char* name;
    OrbitView view;
    int width;
    const char* caption;
};

class Captions : public ::testing::TestWithParam<CaptionRow> {};

// The width matters as much as the view: it sets how far an end may be rounded before it would
// name another place.
TEST_P(Captions, NameTheRRangeBriefly) {
    const CaptionRow& row = GetParam();
    EXPECT_EQ(OrbitCaption(row.view, row.width), row.caption);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Captions,
    ::testing::Values(
        CaptionRow{"default", kDefaultOrbitView, 900, "Orbit Diagram: r from 2.5 to 4"},
        CaptionRow{"zoomed", OrbitView{3.5400000000000001, 3.6000000000000001, 0, 1}, 900,
                   "Orbit Diagram: r from 3.54 to 3.6"},
        CaptionRow{"deep", OrbitView{3.828427124746, 3.828427124747, 0.2, 0.3}, 1000,
                   "Orbit Diagram: r from 3.828427124746 to 3.828427124747"},
        CaptionRow{"wholeDomain", OrbitView{0, 5, 0, 1}, 1, "Orbit Diagram: r from 0 to 5"}),
    [](const auto& row) { return std::string(row.param.name); });

// The screen reader's words: both axes, each end as briefly as its pixel allows.
TEST(OrbitDescription, NamesBothRangesAndTheIterations) {
    // The arguments after the view are width, height and the two iteration counts. The next case
    // makes the counts differ, which pins their order.
    EXPECT_EQ(OrbitDescription(kDefaultOrbitView, 900, 520, 1000, 1000),
              "Orbit diagram, r from 2.5 to 4, x from 0 to 1, 1000 + 1000 iterations");
    EXPECT_EQ(
        OrbitDescription(OrbitView{3.828427124746, 3.828427124747, 0.2, 0.3}, 1000, 100, 4000, 125),
        "Orbit diagram, r from 3.828427124746 to 3.828427124747, x from 0.2 to 0.3, "
        "4000 + 125 iterations");
    // A row is about 0.0377 high. Rounding 0.123456 to 0.12 moves it by 0.0035, well within half a
    // row, but 0.1 would move it by 0.0235, more than half.
    EXPECT_EQ(OrbitDescription(OrbitView{3.5, 3.6, 0.123456, 0.5}, 100, 10, 1000, 1000),
              "Orbit diagram, r from 3.5 to 3.6, x from 0.12 to 0.5, 1000 + 1000 iterations");
}

TEST(OrbitFigureLine, NamesTheViewX0AndTheCounts) {
    // x(0) comes after both sizes in the arguments, and the counts come last.
    EXPECT_EQ(OrbitFigureLine(kDefaultOrbitView, 600, 300, 0.9, 1000, 1000),
              "r from 2.5 to 4   x from 0 to 1   x(0) = 0.9   1000 + 1000 iterations");
    // Half a column is 0.0005 and half a row 5e-8: the ends take the digits
    // that stay within them; x(0) all those that read as itself.
    EXPECT_EQ(OrbitFigureLine({3.50001, 3.6, 0.3, 0.30001}, 100, 100, 0.123456789, 125, 250),
              "r from 3.5 to 3.6   x from 0.3 to 0.30001   x(0) = 0.123456789   "
              "125 + 250 iterations");
}

TEST(OrbitValuesText, ARowPerColumnWithItsPeriodLambdaAndEscape) {
    // Four entries over r from 2 to 6 make columns 1 wide, with centres 2.5, 3.5, 4.5 and 5.5.
    const int period[] = {1, 0, 0, 0};
    // A NaN lambda leaves its cell empty, and the minus sign checks that a negative NaN prints
    // nothing either.
    const double lyapunov[] = {-0.5, 0.25, -std::nan(""), -0.0001};
    // A negative step means no escape and leaves the last cell empty. The tab before it stays, so
    // the rows keep four cells.
    const int escape[] = {-1, -1, 2, -1};
    EXPECT_EQ(OrbitValuesText("the line", {2, 6, 0, 1}, period, lyapunov, escape),
              "the line\n"
              "r\tperiod\t\u03bb\tescapes [0, 1] at step\n"
              "2.5\t1\t-0.5\t\n"
              "3.5\t0\t0.25\t\n"
              "4.5\t0\t\t2\n"
              "5.5\t0\t-0.0001\t\n");
}

TEST(OrbitValuesText, ARowGivesTheRItsColumnWasComputedAtNotTheColumnsShortestName) {
    // Two columns from 2.5 to 4, computed at 2.875 and 3.625, which "3" and
    // "4" name but are not.
    const OrbitView view = kDefaultOrbitView;
    // Two entries make each column 0.75 wide, so its centre is 0.375 from its left edge.
    const int period[] = {1, 1};
    const double lyapunov[] = {-0.5, -0.5};
    const int escape[] = {-1, -1};
    const std::string text = OrbitValuesText("line", view, period, lyapunov, escape);
    for (const int column : {0, 1}) {
        SCOPED_TRACE(column);
        std::size_t start = 0;
        // Two lines come before the values, the caption and the headings, so the row of a column
        // starts after column + 2 line breaks.
        for (int line = 0; line < column + 2; ++line) {
            start = text.find('\n', start) + 1;
        }
        const std::string r = text.substr(start, text.find('\t', start) - start);
        const double computed = OrbitColumnR(view, 2, column);
        // The condition accepts only a decimal that reads back as the same double, which makes the
        // expected text exact as well as short.
        EXPECT_EQ(r, ShortestDecimal(computed, [&](double read) { return read == computed; }).text);
    }
}

struct StatusRow {
    const char* name;
    OrbitStatus status;
    const char* text;
};

class StatusTexts : public ::testing::TestWithParam<StatusRow> {};

TEST_P(StatusTexts, ReadAsAPersonWants) {
    EXPECT_EQ(OrbitStatusText(GetParam().status), GetParam().text);
}

// The values are left at 0 because the expected status lines use only the decimals' texts. A
// period or lambda that is not given stays unset, which is different from a period of 0: unset
// prints nothing, 0 reads as chaotic or not settled.
OrbitStatus Over(const char* r, const char* x, std::optional<int> period = std::nullopt,
                 std::optional<double> lyapunov = std::nullopt) {
    OrbitStatus status;
    status.r = ShortDecimal{r, 0};
    if (x != nullptr) {  // null: over the strip
        status.x = ShortDecimal{x, 0};
    }
    status.period = period;
    status.lyapunov = lyapunov;
    status.transient = 1000;
    status.plotted = 1000;
    return status;
}

// The error limits the digits shown for a chaotic lambda: 0.4953 with an error of 0.013 reads 0.5.
// A cycle's lambda keeps its digits even with an error of 0.2.
OrbitStatus WithError(OrbitStatus status, double error) {
    status.lyapunovError = error;
    return status;
}

// A step of 0 or more is an escape and -1 is none. In the escaped rows the step takes the place of
// both the period and lambda.
OrbitStatus Escaped(OrbitStatus status, int step) {
    status.escape = step;
    return status;
}

// x0 is set as text together with the flag, since the message for this state is expected to be
// followed by x(0).
OrbitStatus OutOfMemory(OrbitStatus status) {
    status.outOfMemory = true;
    status.x0 = "0.25";
    return status;
}

// One count serves for both the transient and the plotted iterations, so these rows do not tell
// the two apart.
OrbitStatus With(OrbitStatus status, bool computing, OrbitZoomLimit limit, int counts) {
    status.computing = computing;
    status.zoomLimit = limit;
    status.transient = status.plotted = counts;
    return status;
}

// A zoom limit comes first in the line and the iterations follow the readings. Period 0 reads
// "chaotic" with a positive lambda and "not settled" with -0.0004. Without r the mouse is away and
// the hint appears, but the row that has a zoom limit while computing shows no hint.
INSTANTIATE_TEST_SUITE_P(
    Table, StatusTexts,
    ::testing::Values(
        StatusRow{"periodic", Over("3.5", "0.875", 4, -0.8725),
                  "r = 3.5   x = 0.875   period 4   \u03bb = -0.8725   1000 + 1000 iterations"},
        StatusRow{"chaotic", Over("3.9", "0.5", 0, 0.4953),
                  "r = 3.9   x = 0.5   chaotic   \u03bb = 0.4953   1000 + 1000 iterations"},
        StatusRow{"chaoticWithItsError", WithError(Over("3.9", "0.5", 0, 0.4953), 0.013),
                  "r = 3.9   x = 0.5   chaotic   \u03bb = 0.5   1000 + 1000 iterations"},
        StatusRow{"cycleWhateverTheError", WithError(Over("3.5", "0.875", 4, -0.8725), 0.2),
                  "r = 3.5   x = 0.875   period 4   \u03bb = -0.8725   1000 + 1000 iterations"},
        StatusRow{"notSettled", Over("3.0001", "0.66", 0, -0.0004),
                  "r = 3.0001   x = 0.66   not settled   \u03bb = -0.0004   "
                  "1000 + 1000 iterations"},
        StatusRow{"superstable", Over("3.2361", "0.5", 2, -std::numeric_limits<double>::infinity()),
                  "r = 3.2361   x = 0.5   period 2   \u03bb = -inf   1000 + 1000 iterations"},
        StatusRow{"noPictureYet", With(Over("3.5", "0.875"), true, OrbitZoomLimit::None, 2000),
                  "r = 3.5   x = 0.875   computing...   2000 + 2000 iterations"},
        StatusRow{"mouseAway", With(OrbitStatus{}, false, OrbitZoomLimit::None, 125),
                  "125 + 125 iterations   click: r to the dialog, drag or wheel: zoom, "
                  "F1: keys and mouse"},
        StatusRow{"columnLimit",
                  With(Over("3.5699456718709", "0.5"), false, OrbitZoomLimit::Columns, 1000),
                  "Zoom limit: double precision cannot tell neighbouring columns apart   "
                  "r = 3.5699456718709   x = 0.5   1000 + 1000 iterations"},
        StatusRow{"escaped", Escaped(Over("4.49", "0.018", 0, std::nan("")), 7),
                  "r = 4.49   x = 0.018   escapes [0, 1] at step 7   1000 + 1000 iterations"},
        StatusRow{"overTheStrip", Escaped(Over("3.9", nullptr, 0, 0.4953), -1),
                  "r = 3.9   chaotic   \u03bb = 0.4953   1000 + 1000 iterations"},
        StatusRow{"escapedOverTheStrip", Escaped(Over("5", nullptr, 0, std::nan("")), 1),
                  "r = 5   escapes [0, 1] at step 1   1000 + 1000 iterations"},
        StatusRow{"outOfMemory", OutOfMemory(Over("3.5", "0.875")),
                  "r = 3.5   x = 0.875   out of memory: no diagram for this view   "
                  "x(0) = 0.25   1000 + 1000 iterations"},
        StatusRow{"rowLimitWhileComputing", With(OrbitStatus{}, true, OrbitZoomLimit::Rows, 1000),
                  "Zoom limit: double precision cannot tell neighbouring rows apart   "
                  "computing...   1000 + 1000 iterations"}),
    [](const auto& row) { return std::string(row.param.name); });

// Seven pixels for each character make the room between labels a matter of arithmetic, whatever
// fonts the machine has.
int LabelWidth(const std::string& label) {
    return 7 * static_cast<int>(label.size());
}

struct TickRow {
    const char* name;
    double lo, hi;
    int pixels;
};

class AxisTicks : public ::testing::TestWithParam<TickRow> {};

TEST_P(AxisTicks, AreRoundInRangeAndTheirLabelsNeverTouch) {
    const TickRow& row = GetParam();
    // The fourth argument is the least gap between neighbouring labels, in pixels.
    const auto ticks = OrbitAxisTicks(row.lo, row.hi, row.pixels, 10, LabelWidth);
    ASSERT_GE(ticks.size(), 2u);
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        SCOPED_TRACE(ticks[i].label);
        EXPECT_GE(ticks[i].offset, 0);
        // Both ends are allowed, so a tick may stand exactly on the axis's last edge.
        EXPECT_LE(ticks[i].offset, row.pixels);
        // A label may be rounded, but by no more than one pixel's worth of the range, or it would
        // stand visibly beside the number it names.
        EXPECT_NEAR(ScanDouble(ticks[i].label)->value, ticks[i].value,
                    (row.hi - row.lo) / row.pixels);
        if (i > 0) {
            // The cast rounds the distance down, which makes the check slightly stricter.
            const int room = static_cast<int>(ticks[i].offset - ticks[i - 1].offset);
            // Labels are centred on their ticks, so half of each one lies between two ticks, and
            // the gap is added: "2.5" and "2.6" are 21 pixels wide each and need 21 + 10 = 31.
            EXPECT_GE(room, (LabelWidth(ticks[i].label) + LabelWidth(ticks[i - 1].label)) / 2 + 10);
            // Close to the precision limit, rounding could give two ticks the same text although
            // their values differ.
            EXPECT_NE(ticks[i].label, ticks[i - 1].label);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, AxisTicks,
    ::testing::Values(TickRow{"rAxis", 2.5, 4, 900}, TickRow{"xAxis", 0, 1, 500},
                      TickRow{"narrow", 3.544, 3.5441, 700},
                      TickRow{"atThePrecisionLimit", 3.5699456718709449,
                              3.5699456718709449 + 900 * 8 * 4.440892098500626e-16, 900}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(AxisTicksOf, TheDefaultRAxisAreTenthsOrFifths) {
    std::vector<std::string> labels;
    // Tenths are 60 pixels apart here and need 21 + 16 = 37. Half that step would leave 30 pixels,
    // too few for the labels.
    for (const OrbitTick& tick : OrbitAxisTicks(2.5, 4, 900, 16, LabelWidth)) {
        labels.push_back(tick.label);
    }
    EXPECT_EQ(labels,
              (std::vector<std::string>{"2.5", "2.6", "2.7", "2.8", "2.9", "3", "3.1", "3.2", "3.3",
                                        "3.4", "3.5", "3.6", "3.7", "3.8", "3.9", "4"}));
}

// NaN, infinite, empty and reversed ranges and an axis of no pixels all give an empty list, so a
// caller can draw the result without checking the range first.
TEST(AxisTicksOf, ABadRangeHasNone) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(OrbitAxisTicks(nan, 1, 100, 10, LabelWidth).empty());
    EXPECT_TRUE(OrbitAxisTicks(0, inf, 100, 10, LabelWidth).empty());
    EXPECT_TRUE(OrbitAxisTicks(1, 1, 100, 10, LabelWidth).empty());
    EXPECT_TRUE(OrbitAxisTicks(2, 1, 100, 10, LabelWidth).empty());
    EXPECT_TRUE(OrbitAxisTicks(0, 1, 0, 10, LabelWidth).empty());
}

TEST(OrbitGreyLevels, GoFromWhiteThroughLightGreyToNearBlackOnALogScale) {
    EXPECT_EQ(OrbitGreyLevel(0, 1000), 255);
    EXPECT_EQ(OrbitGreyLevel(1, 1000), kOrbitSingleVisitGrey);
    EXPECT_EQ(OrbitGreyLevel(1000, 1000), kOrbitBusiestGrey);
    // With a busiest count of 1 the logarithmic scale would divide 0 by 0; the pixel then gets the
    // darkest grey rather than that of a single visit.
    EXPECT_EQ(OrbitGreyLevel(1, 1), kOrbitBusiestGrey);
    // Logarithmic: the square root of the busiest count is half-way.
    EXPECT_NEAR(OrbitGreyLevel(100, 10000), (kOrbitSingleVisitGrey + kOrbitBusiestGrey) / 2.0, 1);
    // More visits must never look lighter. Equal greys are allowed, since 1000 counts share fewer
    // than 256 levels.
    for (std::uint32_t count = 1; count < 1000; ++count) {
        ASSERT_GE(OrbitGreyLevel(count, 1000), OrbitGreyLevel(count + 1, 1000)) << count;
    }
}

TEST(OrbitDensity, PaintsEachCountInItsPixel) {
    // escape stays empty for the first image, which means that no column is marked.
    OrbitDiagram diagram;
    diagram.request.width = 2;
    diagram.request.height = 3;
    diagram.counts = {0, 5, 1, 10, 0, 0};  // column by column, top row first
    const QImage image = OrbitDensityImage(diagram);
    ASSERT_EQ(image.size(), QSize(2, 3));
    EXPECT_EQ(qGray(image.pixel(0, 0)), 255);
    // 205 - log(5) / log(10) * (205 - 24) = 78.49
    EXPECT_EQ(qGray(image.pixel(0, 1)), 78);
    EXPECT_EQ(qGray(image.pixel(0, 2)), kOrbitSingleVisitGrey);
    EXPECT_EQ(qGray(image.pixel(1, 0)), kOrbitBusiestGrey);
    // An escaped column: its unvisited pixels marked, its counts still grey.
    diagram.escape = {-1, 3};
    const QImage marked = OrbitDensityImage(diagram);
    // Setting the alpha byte makes the comparison one of colour alone, whatever the image format
    // keeps there.
    EXPECT_EQ(marked.pixel(0, 0) | 0xff000000, 0xffffffffu);
    EXPECT_EQ(marked.pixel(1, 1) | 0xff000000, kOrbitEscapeColour);
    EXPECT_EQ(marked.pixel(1, 2) | 0xff000000, kOrbitEscapeColour);
    EXPECT_EQ(qGray(marked.pixel(1, 0)), kOrbitBusiestGrey);
    // Five counts no longer fill 2 x 3 pixels. The result is a null image instead of a read past
    // the end.
    diagram.counts.pop_back();
    EXPECT_TRUE(OrbitDensityImage(diagram).isNull());
}

TEST(OrbitStrip, BarsRunFromTheZeroLineBlueBelowRedAbove) {
    const double inf = std::numeric_limits<double>::infinity();
    // One column for each kind of value: below zero, above zero, undefined, and minus infinity as
    // for a superstable cycle.
    const std::vector<double> lambda{-0.5, 0.5, std::nan(""), -inf};
    const int height = 90;  // lambda 1 at the top, 0 at row 30, -2 at the bottom
    const QImage strip = OrbitLyapunovStrip(lambda, height);
    ASSERT_EQ(strip.size(), QSize(4, height));
    const auto colour = [&](int column, int row) { return strip.pixel(column, row) | 0xff000000; };
    // A unit of lambda is 30 rows, so -0.5 makes a bar of 15 rows from the zero line down, rows 30
    // to 44.
    EXPECT_EQ(colour(0, 30), kOrbitOrderColour);
    EXPECT_EQ(colour(0, 44), kOrbitOrderColour);
    EXPECT_EQ(colour(0, 46), 0xffffffff);
    EXPECT_EQ(colour(0, 29), 0xffffffff);
    // The bar for 0.5 covers the 15 rows above the zero line, 15 to 29; row 30 already belongs to
    // the negative side.
    EXPECT_EQ(colour(1, 29), kOrbitChaosColour);
    EXPECT_EQ(colour(1, 15), kOrbitChaosColour);
    EXPECT_EQ(colour(1, 14), 0xffffffff);
    EXPECT_EQ(colour(1, 30), 0xffffffff);
    // A NaN lambda draws no bar at all.
    for (int row = 0; row < height; ++row) {
        ASSERT_EQ(colour(2, row), 0xffffffff) << row;
    }
    // Minus infinity is cut off at the strip's lower end, so its bar reaches the last row.
    EXPECT_EQ(colour(3, height - 1), kOrbitOrderColour);

    // Columns whose orbit left [0, 1] are marked all the way down, whatever
    // their lambda; the others as before.
    const std::vector<int> escape{-1, 4, 0, -1};
    const QImage marked = OrbitLyapunovStrip(lambda, height, escape);
    for (int row = 0; row < height; ++row) {
        ASSERT_EQ(marked.pixel(1, row) | 0xff000000, kOrbitEscapeColour) << row;
        ASSERT_EQ(marked.pixel(2, row) | 0xff000000, kOrbitEscapeColour) << row;
        ASSERT_EQ(marked.pixel(0, row), strip.pixel(0, row)) << row;
        ASSERT_EQ(marked.pixel(3, row), strip.pixel(3, row)) << row;
    }
}

TEST(OrbitPreview, MapsTheOlderPictureOntoTheNewView) {
    const QRect area(64, 10, 600, 300);
    const auto same =
        OrbitPreviewRects(kDefaultOrbitView, area.size(), kDefaultOrbitView, area, true);
    ASSERT_TRUE(same);
    // The source is in the older picture's own pixels and starts at 0, 0; the target is in window
    // coordinates and so carries the area's offset of 64, 10.
    EXPECT_EQ(same->source, QRectF(0, 0, 600, 300));
    EXPECT_EQ(same->target, QRectF(area));

    // The left half of r and the top half of x, shown twice as large.
    const OrbitView zoomed{2.5, 3.25, 0.5, 1};
    const auto inside = OrbitPreviewRects(kDefaultOrbitView, area.size(), zoomed, area, true);
    ASSERT_TRUE(inside);
    // 0.75 of the old r range of 1.5 is 300 of 600 columns. Row 0 is the largest x, so x from 0.5
    // to 1 is the upper 150 rows.
    EXPECT_EQ(inside->source, QRectF(0, 0, 300, 150));
    EXPECT_EQ(inside->target, QRectF(area));

    // Zoomed out: the older picture fills the middle part only.
    const OrbitView wider{1.75, 4.75, 0, 1};
    const auto middle = OrbitPreviewRects(kDefaultOrbitView, area.size(), wider, area, false);
    ASSERT_TRUE(middle);
    EXPECT_EQ(middle->source, QRectF(0, 0, 600, 300));
    // The new range is 3 wide and the old one starts 0.75 into it: 0.75 / 3 * 600 = 150 pixels
    // from the left, and 1.5 / 3 * 600 = 300 wide.
    EXPECT_EQ(middle->target, QRectF(64 + 150, 10, 300, 300));

    // The new view starts at 4.2, beyond the older picture's end at 4, so there is nothing to
    // show.
    EXPECT_FALSE(
        OrbitPreviewRects(kDefaultOrbitView, area.size(), OrbitView{4.2, 4.9, 0, 1}, area, true));
    // This range covers only 4e-7 of one column of the older picture: the views overlap, but there
    // is no detail worth stretching over the area.
    const OrbitView deep{3.5, 3.5 + 1e-9, 0, 1};
    EXPECT_FALSE(OrbitPreviewRects(kDefaultOrbitView, area.size(), deep, area, true));
}

}  // namespace
}  // namespace tarvel
