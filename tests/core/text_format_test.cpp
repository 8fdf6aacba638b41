/*
 * Checks FormatText, which formats like printf but returns a string, by comparing a table of
 * finished texts with the expected ones. Two more tests cover output far longer than the field
 * width and arguments that do not fit their conversion.
 */
#include "text_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace tarvel {

namespace {

TEST(FormatText, ConversionsTheProgramUses) {
    struct Case {
        std::string actual;
        const char* expected;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {FormatText("Results for r=%5.3f, x=%5.3f (%c)", 3.8, 0.9, 's'),
         "Results for r=3.800, x=0.900 (s)"},
        {FormatText("%5.3f", 0.0005), "0.001"},  // exact binary value is above the half
        {FormatText("%5.3f", 12.0), "12.000"},
        {FormatText("%7.5f", 1.0), "1.00000"},
        {FormatText("%7.5f", -3.5), "-3.50000"},
        {FormatText("%7.5f", 123.456789), "123.45679"},
        {FormatText("%6.4f", 1 - 1 / 3.8), "0.7368"},
        {FormatText("%02d: %7.5f", 7, 0.5), "07: 0.50000"},
        {FormatText("%2d: %7.5f", 7, 0.5), " 7: 0.50000"},
        {FormatText("%2d", 49), "49"},
        {FormatText("%2d", 123), "123"},
        {FormatText("%02d", -3), "-3"},
        {FormatText("%03d", -3), "-03"},
        {FormatText("%d", -2147483647 - 1), "-2147483648"},
        {FormatText("%.15g", 3.8), "3.8"},
        {FormatText("%.15g", 0.1 + 0.2), "0.3"},
        {FormatText("%.15g", 1e20), "1e+20"},
        {FormatText("%.15g", 5.0), "5"},
        {FormatText("%.15g", 1e-5), "1e-05"},
        {FormatText("%s|%-4s|%4s", "a", "b", "c"), "a|b   |   c"},
        {FormatText("100%%"), "100%"},
        {FormatText("%7.5f %f", inf, std::nan("")), "    inf nan"},
        {FormatText("DONE: Plotted %d points", 100), "DONE: Plotted 100 points"},
        {FormatText("at %2d x =\t%7.5f,\t%7.5f", 3, 0.25, 1e300).substr(0, 19),
         "at  3 x =\t0.25000,\t"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.actual, c.expected);
    }
}

TEST(FormatText, HugeFixedValueIsWrittenInFull) {
    // The width 7 is a minimum and cuts nothing off: 1e300 has 301 digits before the point, and
    // the point with five decimals adds 6.
    const std::string text = FormatText("%7.5f", 1e300);
    EXPECT_EQ(text.size(), 301u + 6u);
    EXPECT_EQ(text.substr(text.size() - 6), ".00000");
}

TEST(FormatText, MissingOrMismatchedArgumentWritesNothing) {
    // A conversion without an argument, or with one of the wrong kind, yields no characters, and
    // the text around it is kept. In printf both calls would be undefined; here 1.5 is not turned
    // into an integer for %d either.
    EXPECT_EQ(FormatText("a%db"), "ab");
    EXPECT_EQ(FormatText("a%db", 1.5), "ab");
}

}  // namespace

}  // namespace tarvel
