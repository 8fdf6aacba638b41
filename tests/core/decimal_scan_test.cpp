/*
 * Checks how ScanDouble, ScanFloat and ScanInt read a number at the front of a text, and what they
 * do when the value is too large or too small. Tables pair a text with its expected outcome, and a
 * loop first checks whether a value came back before looking inside the optional. For out-of-range
 * input the floating-point scans give infinity or zero, while ScanInt stops at the nearest end of
 * the int range.
 */
#include "decimal_scan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace tarvel {

namespace {

struct DoubleCase {
    const char* text;
    bool readable;
    double value;
    // Offset just past the number, counted from the start of the text with its leading blanks:
    // "\t-0.5x" gives 5. Not compared when readable is false.
    std::size_t end;
};

TEST(ScanDouble, ReadsTheLongestDecimalPrefix) {
    const double inf = std::numeric_limits<double>::infinity();
    const DoubleCase cases[] = {
        {"3.8", true, 3.8, 3},
        {"  3,8", true, 3, 3},
        {"\t-0.5x", true, -0.5, 5},
        {"+.5", true, 0.5, 3},
        {"5.", true, 5, 2},
        {"1e3", true, 1000, 3},
        {"1E-2", true, 0.01, 4},
        {"1e", true, 1, 1},
        {"1e+", true, 1, 1},
        {"2.5e+1z", true, 25, 6},
        {"1e400", true, inf, 5},
        {"-1e400", true, -inf, 6},
        {"1e-400", true, 0, 6},
        {"0e999999999999", true, 0, 14},
        {"", false, 0, 0},
        {"   ", false, 0, 0},
        {"abc", false, 0, 0},
        {".", false, 0, 0},
        {"-", false, 0, 0},
        {"+-1", false, 0, 0},
        {"nan", false, 0, 0},
        {"inf", false, 0, 0},
        {"-infinity", false, 0, 0},
        {"0x1p3", true, 0, 1},  // the hexadecimal form reads as its leading 0
    };
    for (const auto& c : cases) {
        const auto scanned = ScanDouble(c.text);
        // Must be an ASSERT: going on after a mismatch could dereference an empty optional below.
        ASSERT_EQ(scanned.has_value(), c.readable) << '"' << c.text << '"';
        if (c.readable) {
            EXPECT_EQ(scanned->value, c.value) << '"' << c.text << '"';
            EXPECT_EQ(scanned->end, c.end) << '"' << c.text << '"';
        }
    }
}

TEST(ScanDouble, LongTextOfDigitsIsReadWithoutFailure) {
    const std::string digits(10000, '9');
    const auto scanned = ScanDouble(digits);
    ASSERT_TRUE(scanned.has_value());
    EXPECT_TRUE(std::isinf(scanned->value));
    // This is 1e-10001, far below the smallest subnormal double (about 4.9e-324), so it reads as
    // zero.
    const std::string small = "0." + std::string(10000, '0') + "1";
    EXPECT_EQ(ScanDouble(small)->value, 0.0);
}

TEST(ScanFloat, RoundsOnceToFloat) {
    // Just above the midpoint of 1 and the next float: read via double it
    // would land exactly on the midpoint and round down to 1.
    EXPECT_EQ(ScanFloat("1.00000005960464477539062501")->value, std::nextafter(1.0f, 2.0f));
    EXPECT_EQ(ScanFloat("-3.5")->value, -3.5f);
    // 1e39 fits a double but exceeds the largest float, about 3.4e38; 1e-50 is likewise below the
    // smallest subnormal float.
    EXPECT_TRUE(std::isinf(ScanFloat("1e39")->value));
    EXPECT_EQ(ScanFloat("1e-50")->value, 0.0f);
}

struct IntCase {
    const char* text;
    bool readable;
    int value;
};

TEST(ScanInt, ReadsDigitsAndSaturates) {
    // Reading stops at the point without rounding, so " 7.9" gives 7. The lowest int is spelled
    // -2147483647 - 1 because 2147483648 alone does not fit an int.
    const IntCase cases[] = {
        {"5", true, 5},
        {" 7.9", true, 7},
        {"-3", true, -3},
        {"+20", true, 20},
        {"2147483647", true, 2147483647},
        {"2147483648", true, 2147483647},
        {"99999999999", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"-99999999999", true, -2147483647 - 1},
        {"", false, 0},
        {"x5", false, 0},
        {"- 5", false, 0},
        {".5", false, 0},
    };
    for (const auto& c : cases) {
        const auto scanned = ScanInt(c.text);
        ASSERT_EQ(scanned.has_value(), c.readable) << '"' << c.text << '"';
        if (c.readable) {
            EXPECT_EQ(scanned->value, c.value) << '"' << c.text << '"';
        }
    }
}

}  // namespace

}  // namespace tarvel
