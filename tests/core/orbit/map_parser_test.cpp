/*
 * Checks the parser that turns a typed formula in x and r into a map. Wrong text must give no map,
 * but a message and a position; good text must give a map whose value and partial derivatives
 * match those worked out by hand. Further tests hold the limits on length and nesting, compare a
 * typed sine map with the built-in one, and feed in arguments where the arithmetic breaks down.
 * The last group checks what the parsed map finds out about its own shape: how many humps it has
 * and where its top is.
 */
#include "map_parser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <string_view>

#include "map_program.h"
#include "row_name.h"

namespace tarvel {
namespace {

// Positions count characters from 1, blanks included. Something missing at the end is placed one
// past the last character: "sin(pi*x" has 8 characters and reports 9.
struct WrongFormula {
    const char* name;
    std::string_view text;
    const char* error;
    int position;
};

class WrongFormulaTest : public ::testing::TestWithParam<WrongFormula> {};

TEST_P(WrongFormulaTest, SaysWhatAndWhere) {
    const WrongFormula& row = GetParam();
    const ParsedMap parsed = ParseMap(row.text);
    EXPECT_FALSE(parsed.map.has_value());
    EXPECT_EQ(parsed.error, row.error);
    EXPECT_EQ(parsed.position, row.position);
}

// An unknown name is reported at its first letter, so "r*sinh(x)" gives 3, and a missing operand
// where it should have begun, so "r**x" gives 3 as well. Blank text reports 1 however many blanks
// it has. In the last row the message keeps the first 24 letters of the name.
INSTANTIATE_TEST_SUITE_P(
    Formulas, WrongFormulaTest,
    ::testing::Values(
        WrongFormula{"an unknown variable", "r*x*y", "unknown name 'y' at 5", 5},
        WrongFormula{"a call left open at the end", "sin(pi*x", "')' missing at 9", 9},
        WrongFormula{"nothing typed", "", "empty formula", 1},
        WrongFormula{"only blanks", "  \t ", "empty formula", 1},
        WrongFormula{"an operand missing at the end", "r*x*", "operand missing at 5", 5},
        WrongFormula{"an operand missing before a closing parenthesis", "r*(x-)",
                     "operand missing at 6", 6},
        WrongFormula{"empty parentheses", "r*()", "operand missing at 4", 4},
        WrongFormula{"two operators in a row", "r**x", "operand missing at 3", 3},
        WrongFormula{"a parenthesis left open", "r*x*(1-x", "')' missing at 9", 9},
        WrongFormula{"a stray closing parenthesis", "r*x)", "unexpected ')' at 4", 4},
        WrongFormula{"a number right before a name", "2x", "operator missing at 2", 2},
        WrongFormula{"two names with a blank between", "r x", "operator missing at 3", 3},
        WrongFormula{"a variable called like a function", "x(2)", "operator missing at 2", 2},
        WrongFormula{"a function without its parenthesis", "r*sin x", "'(' missing at 7", 7},
        WrongFormula{"a function at the very end", "r*sin", "'(' missing at 6", 6},
        WrongFormula{"an unknown function", "r*sinh(x)", "unknown name 'sinh' at 3", 3},
        WrongFormula{"upper-case names are other names", "R*x", "unknown name 'R' at 1", 1},
        WrongFormula{"a second argument to sin", "sin(x,1)", "unexpected ',' at 6", 6},
        WrongFormula{"min with one argument", "min(x)", "',' missing at 6", 6},
        WrongFormula{"a comma outside any call", "x,1", "unexpected ',' at 2", 2},
        WrongFormula{"a character of no use", "r*x#2", "unexpected '#' at 4", 4},
        WrongFormula{"an equals sign", "f=r*x", "unknown name 'f' at 1", 1},
        WrongFormula{"a byte outside ASCII", "r*x\xc3\xa9", "unexpected character at 4", 4},
        WrongFormula{"a lone decimal point", "r*.", "unexpected '.' at 3", 3},
        WrongFormula{"a number beyond double", "1e999*x", "number out of range at 1", 1},
        WrongFormula{"a long unknown name is cut", "r*abcdefghijklmnopqrstuvwxyz",
                     "unknown name 'abcdefghijklmnopqrstuvwx...' at 3", 3}));

TEST(ParseMapLimits, TooLongTextIsRefusedBeforeReading) {
    std::string text = "x";
    // The text grows by two from a length of 1, through 999 to 1001, the first length over the
    // limit. It would otherwise be a valid sum, so its length is the one reason to refuse it.
    while (text.size() <= static_cast<std::size_t>(kMaxFormulaLength)) {
        text += "+x";
    }
    const ParsedMap parsed = ParseMap(text);
    EXPECT_FALSE(parsed.map);
    EXPECT_EQ(parsed.error, "formula longer than 1000 characters");
    // The position is that of the first character beyond the limit.
    EXPECT_EQ(parsed.position, 1001);
}

TEST(ParseMapLimits, NestingIsCutAtTheDepthLimit) {
    // Parentheses, unary minus and right-nested powers each nest.
    const auto nested = [](std::string_view open, std::string_view close, int levels) {
        // Three levels of "(" and ")" give "(((x)))", of "-" give "---x", and of "x^" give
        // "x^x^x^x".
        std::string text;
        for (int i = 0; i < levels; ++i) {
            text += open;
        }
        text += "x";
        for (int i = 0; i < levels; ++i) {
            text += close;
        }
        return text;
    };
    for (const auto& [open, close] :
         {std::pair<std::string_view, std::string_view>{"(", ")"}, {"-", ""}, {"x^", ""}}) {
        SCOPED_TRACE(std::string(open));
        // Two levels below the limit must parse and 200 must not; the exact level where refusal
        // begins is left open.
        EXPECT_TRUE(ParseMap(nested(open, close, kMaxFormulaDepth - 2)).map);
        const ParsedMap deep = ParseMap(nested(open, close, 200));
        EXPECT_FALSE(deep.map);
        // The position differs between the three forms, so the fixed part of the message is all
        // that is compared.
        EXPECT_NE(deep.error.find("formula nested too deeply at "), std::string::npos)
            << deep.error;
    }
}

// The expected value and the partial derivatives by x and by r, all at the point (x, r).
struct GoodFormula {
    const char* name;
    std::string_view text;
    double x;
    double r;
    double value;
    double dx;
    double dr;
};

class GoodFormulaTest : public ::testing::TestWithParam<GoodFormula> {};

TEST_P(GoodFormulaTest, ValueAndPartialDerivatives) {
    const GoodFormula& row = GetParam();
    const ParsedMap parsed = ParseMap(row.text);
    // An assertion, since the map is dereferenced below; a failure prints the parser's own
    // message.
    ASSERT_TRUE(parsed.map) << parsed.error;
    EXPECT_TRUE(parsed.error.empty());
    const MapDual<double> at = parsed.map->Evaluate(row.x, row.r);
    EXPECT_NEAR(at.value, row.value, 1e-14);
    // The difference of two infinities is NaN, which EXPECT_NEAR would reject, so an infinite
    // slope is compared exactly.
    if (std::isinf(row.dx)) {
        EXPECT_EQ(at.dx, row.dx);
    } else {
        EXPECT_NEAR(at.dx, row.dx, 1e-13);
    }
    EXPECT_NEAR(at.dr, row.dr, 1e-13);
    // Exact equality: stepping a map by Value must give the same number as the evaluation that
    // carries derivatives.
    EXPECT_EQ(parsed.map->Value(row.x, row.r), at.value);
}

const double kPi = std::numbers::pi;
const double kE = std::numbers::e;

// The points are chosen so that a wrong reading shows. At x = 0.5, r = 1, "-x^2+r" is 0.75, where
// (-x)^2 would give 1.25. At x = 1.5, "2^x^2" is 2^2.25, about 4.76, where grouping from the left
// would give 8. In the last row the slope of sqrt(x) at 0 is infinite, and multiplying it by a
// zero derivative in r would turn dr into NaN instead of 1.
INSTANTIATE_TEST_SUITE_P(
    Formulas, GoodFormulaTest,
    ::testing::Values(
        GoodFormula{"the logistic map", "r*x*(1-x)", 0.25, 3.5, 0.65625, 1.75, 0.1875},
        GoodFormula{"blanks and tabs are free", " r * x\t* ( 1 - x ) ", 0.25, 3.5, 0.65625, 1.75,
                    0.1875},
        GoodFormula{"power binds tighter than unary minus", "-x^2+r", 0.5, 1, 0.75, -1, 1},
        GoodFormula{"power is right-associative", "2^x^2", 1.5, 0, std::pow(2, 2.25),
                    std::pow(2, 2.25) * std::log(2) * 3, 0},
        GoodFormula{"a negative exponent", "x^-1*r", 0.5, 3, 6, -12, 2},
        GoodFormula{"a power of a negative base with a constant exponent", "(x-1)^2*r", 0.25, 2,
                    1.125, -3, 0.5625},
        GoodFormula{"division", "r/(1+x)", 1, 4, 2, -1, 0.5},
        GoodFormula{"the constants", "pi*x+e*r", 2, 1, 2 * kPi + kE, kPi, kE},
        GoodFormula{"numbers in every form", "1.5e1*x+.25*r+2.", 0.5, 4, 10.5, 15, 0.25},
        GoodFormula{"sine and cosine", "r*sin(pi*x)+cos(x)", 0.5, 2, 2 + std::cos(0.5),
                    2 * kPi* std::cos(kPi / 2) - std::sin(0.5), 1},
        GoodFormula{"tangent", "tan(x)*r", 0.5, 2, 2 * std::tan(0.5),
                    2 / (std::cos(0.5) * std::cos(0.5)), std::tan(0.5)},
        GoodFormula{"the Ricker map", "x*exp(r*(1-x))", 0.5, 2, 0.5 * kE, 0, 0.25 * kE},
        GoodFormula{"logarithm and square root", "log(x)+sqrt(r)", 2, 4, std::log(2) + 2, 0.5,
                    0.25},
        GoodFormula{"absolute value left of its kink", "r*abs(2*x-1)", 0.25, 3, 1.5, -6, 0.5},
        GoodFormula{"the tent map as a formula", "r*min(x,1-x)", 0.75, 2, 0.5, -2, 0.25},
        GoodFormula{"max picks the larger", "max(x,r)", 0.75, 2, 2, 0, 1},
        GoodFormula{"a sqrt of something without r keeps dr at 0 where its slope is infinite",
                    "sqrt(x)+r", 0, 1, 1, std::numeric_limits<double>::infinity(), 1}));

// No tolerance is allowed, in double or in long double, so the typed formula has to round exactly
// as the built-in map does.
TEST(ParseMapValues, TypedSineMapStepsAsTheBuiltInOne) {
    const ParsedMap parsed = ParseMap("r*sin(pi*x)");
    ASSERT_TRUE(parsed.map);
    const UnimodalMap sine = SineMap();
    for (const double r : {0.3, 0.8, 0.95}) {
        for (const double x : {0.0, 0.1, 0.37, 0.5, 0.9999}) {
            EXPECT_EQ(parsed.map->Value(x, r), sine.Value(x, r)) << x << " " << r;
            EXPECT_EQ(parsed.map->Value<long double>(x, r), sine.Value<long double>(x, r));
        }
    }
    EXPECT_EQ(parsed.map->Name(), "r*sin(pi*x)");
    EXPECT_EQ(parsed.map->Kind(), MapKind::Formula);
}

TEST(ParseMapValues, FaultsGiveInfinityOrNaNNotATrap) {
    // UBSan halts the test where any of these reaches undefined behaviour.
    const struct {
        // All rows are evaluated at r = 4. "r/x" at 0 is 4/0, an infinity, and
        // "exp(exp(r*x*1000))" overflows to one; log(-1), sqrt(-1) and 0/0 are NaN.
        std::string_view text;
        double x;
        bool nan;
    } rows[] = {{"r/x", 0, false},     {"exp(exp(r*x*1000))", 1, false},
                {"log(x-2)", 1, true}, {"sqrt(x-2)", 1, true},
                {"x^r/0", 1, false},   {"(x-x)/(x-x)", 1, true}};
    for (const auto& row : rows) {
        const ParsedMap parsed = ParseMap(row.text);
        ASSERT_TRUE(parsed.map) << row.text;
        const MapDual<double> at = parsed.map->Evaluate(row.x, 4.0);
        EXPECT_FALSE(std::isfinite(at.value)) << row.text;
        // The flag tells the two faults apart: a value that is not finite and not NaN is an
        // infinity.
        EXPECT_EQ(std::isnan(at.value), row.nan) << row.text;
    }
}

// The hump count is a property of the formula and is asked without an r, while the top may move
// with r and is therefore given at r = 2.
struct HumpRow {
    const char* name;
    std::string_view text;
    int humps;
    double top;  // at r = 2
};
// A top not checked: one of equal humps, or none.
const double kAnywhere = std::numeric_limits<double>::quiet_NaN();

class FormulaHumpTest : public ::testing::TestWithParam<HumpRow> {};

TEST_P(FormulaHumpTest, CountedAndItsTopFound) {
    const HumpRow& row = GetParam();
    const ParsedMap parsed = ParseMap(row.text);
    ASSERT_TRUE(parsed.map) << parsed.error;
    EXPECT_EQ(parsed.map->HumpCount(), row.humps);
    // kAnywhere is NaN, which compares unequal even to itself, so it has to be recognised with
    // isnan.
    if (!std::isnan(row.top)) {
        EXPECT_NEAR(parsed.map->CriticalPoint(2.0), row.top, 1e-12);
    }
}

// For x(1-x)^2 the slope is (1-x)(1-3x), which puts the top at 1/3. The trough of sin(2 pi x) at
// 0.75 doesn't count as a hump. "r*x" has no hump, yet its top is still checked: it is the right
// end, 1, where the rising map is highest.
INSTANTIATE_TEST_SUITE_P(
    Formulas, FormulaHumpTest,
    ::testing::Values(HumpRow{"the logistic map", "r*x*(1-x)", 1, 0.5},
                      HumpRow{"a hump off the middle", "r*x*(1-x)^2", 1, 1.0 / 3},
                      HumpRow{"a corner on top", "r*min(x,1-x)", 1, 0.5},
                      HumpRow{"the Ricker map, top at 1/r", "x*exp(r*(1-x))", 1, 0.5},
                      HumpRow{"three humps", "r*sin(3*pi*x)^2", 3, kAnywhere},
                      HumpRow{"two humps", "r*(x*sin(2*pi*x))^2", 2, kAnywhere},
                      HumpRow{"a hump and a trough", "r*sin(2*pi*x)", 1, 0.25},
                      HumpRow{"rising all the way: no hump", "r*x", 0, 1},
                      HumpRow{"flat: no hump", "r+0*x", 0, kAnywhere}));

}  // namespace
}  // namespace tarvel
