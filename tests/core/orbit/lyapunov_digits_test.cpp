/*
 * Checks how many decimals of a Lyapunov exponent are shown, first on fixed numbers and then on
 * the engine's own estimates. TraceOrbitColumns yields an exponent, an error and a period for a
 * value of r, and LyapunovText turns the three into text. In chaos the error decides the decimals,
 * so the shown digits are held against known values such as ln 2. For a settled cycle the period
 * decides, and the exponent is recomputed here from the points of the cycle.
 */
#include "lyapunov_digits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "orbit_diagram.h"
#include "orbit_test_support.h"
#include "text_format.h"

namespace tarvel {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The last decimal shown is the finest whose unit is at least the error, up to four. An error of
// 0.0065 fits in 0.01 and gives two decimals, 0.015 needs 0.1 and gives one, and 1.5 gives none. A
// nonzero period overrides the error.
TEST(LyapunovDigits, DownToTheDecimalThatCoversTheError) {
    const struct {
        std::string name;
        double lyapunov;
        double error;
        int period;
        std::string text;
    } cases[] = {
        {"r = 4 from 1000 steps: error 0.0065", 0.69250, 0.0065, 0, "0.69"},
        {"r = 3.8 from 1000 steps: error 0.015", 0.41236, 0.015, 0, "0.4"},
        {"an error of exactly a unit keeps that decimal", 0.41236, 0.01, 0, "0.41"},
        {"a tiny error: four decimals at most", 0.693147, 1e-9, 0, "0.6931"},
        {"no error: four decimals", 0.4316, 0, 0, "0.4316"},
        {"an error of 1 or more: no decimals", 0.7, 1.5, 0, "1"},
        {"an unknown error: no decimals", 0.3, std::nan(""), 0, "0"},
        {"a cycle keeps four decimals whatever the error", -0.369674, 0.2, 3, "-0.3697"},
        {"a negative λ that rounds to zero reads 0", -0.03, 0.2, 0, "0"},
        {"not settled, small and negative", -0.00041, 0.00005, 0, "-0.0004"},
        {"a superstable cycle", -kInfinity, 0, 2, "-inf"},
        {"no exponent", std::nan(""), std::nan(""), 0, "nan"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LyapunovText(c.lyapunov, c.error, c.period), c.text) << c.name;
    }
}

// The decimals shown by the engine's own estimate, column by column.
std::string Shown(const OrbitColumnTrace& trace) {
    return LyapunovText(trace.lyapunov, trace.lyapunovError, trace.period);
}

int Decimals(const std::string& text) {
    const auto point = text.find('.');
    // "0.69" has its point at index 1 and size 4, so 4 - 1 - 1 = 2; text without a point, "-inf"
    // included, counts as 0.
    return point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
}

TEST(LyapunovDigits, AtFourEveryDigitShownIsLn2s) {
    for (const int plotted : {125, 1000, 16000, 256000}) {
        for (const double x0 : {0.9, 0.3, 0.1, 0.77, 0.123456}) {
            const double r[] = {4};
            const auto traces = TraceOrbitColumns(r, x0, 1000, plotted);
            ASSERT_EQ(traces.size(), 1u);
            const std::string shown = Shown(traces[0]);
            // Without this, an estimate shown as "1" would pass, since ln 2 with no decimals is
            // also "1".
            EXPECT_GE(Decimals(shown), 1) << shown;
            // The inner call builds the format: two decimals give "%.2f", which prints ln 2 as
            // "0.69".
            EXPECT_EQ(shown, FormatText(FormatText("%%.%df", Decimals(shown)), std::numbers::ln2))
                << "x(0) = " << x0 << ", " << plotted << " values";
        }
    }
}

TEST(LyapunovDigits, TheErrorShrinksWithTheOrbitsLength) {
    const double r[] = {3.8};
    const auto shorter = TraceOrbitColumns(r, 0.9, 1000, 1000);
    const auto longer = TraceOrbitColumns(r, 0.9, 1000, 256000);
    // An error falling with the square root of the count would shrink 16-fold for 256 times the
    // values; more than 4-fold is asked.
    EXPECT_GT(shorter[0].lyapunovError, 4 * longer[0].lyapunovError);
    EXPECT_EQ(Shown(shorter[0]), "0.4");
    // λ at 3.8 is 0.4320 (from 2 million values).
    EXPECT_EQ(Shown(longer[0]), "0.432");
}

// A settled cycle's λ is the mean over one period of the cycle itself,
// whatever the count of values; its error is zero.
TEST(LyapunovDigits, ASettledCycleIsExactAndKeepsItsDigits) {
    const struct {
        std::string name;
        double r;
        int period;
    } cases[] = {
        {"r = 3.2: 2-cycle", 3.2, 2},
        {"r = 3.5: 4-cycle", 3.5, 4},
        {"r = 3.83: 3-cycle, 1000 values not a whole number of periods", 3.83, 3},
        {"r = 3.845: 6-cycle", 3.845, 6},
    };
    for (const auto& c : cases) {
        const double r[] = {c.r};
        const auto trace = TraceOrbitColumns(r, 0.9, 1000, 1000)[0];
        // The period must be right before going on, as the reference below takes its number of
        // points and its divisor from the table.
        ASSERT_EQ(trace.period, c.period) << c.name;
        const std::vector<double> cycle = ReferencePlotted(c.r, 0.9, 2000, c.period);
        double sum = 0;
        for (const double x : cycle) {
            // The logistic map's slope at x is r(1 - 2x). Summing over one period counts the
            // points equally, where 1000 values of a 3-cycle are 333 rounds and one point more.
            sum += std::log(std::abs(c.r * (1 - 2 * x)));
        }
        EXPECT_NEAR(trace.lyapunov, sum / c.period, 1e-12) << c.name;
        EXPECT_EQ(trace.lyapunovError, 0) << c.name;
        EXPECT_EQ(Decimals(Shown(trace)), kLyapunovMaxDecimals) << c.name;
    }
}

}  // namespace
}  // namespace tarvel
