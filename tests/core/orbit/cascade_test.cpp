/*
 * Checks the measured period-doubling cascade, its rows and its limits, against reference values.
 * The typed tests run for double and long double on one shared measurement per type, and test both
 * closeness and that the digits chosen for display are right. The WidestCascade tests then cover
 * the choice of arithmetic, which depends on whether long double is the x87 format.
 */
#include "cascade.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>

#include "cascade_digits.h"
#include "cascade_reference.h"
#include "shown_digits.h"

namespace tarvel {
namespace {

// The x87 format has a 64-bit significand; a long double that is a plain double has 53 and the
// IEEE quadruple format 113, so both give false.
bool LongDoubleIsX87() {
    return std::numeric_limits<long double>::digits == 64;
}

template <class Real>
class CascadeTest : public ::testing::Test {
  protected:
    // The function-local static is filled at the first call and reused by the later tests of that
    // type, so the cascade is not measured anew for each one. The tests must treat it as
    // read-only.
    static const Cascade<Real>& Measured() {
        // Has to be if constexpr, so that the branch for the other type is not compiled into this
        // instantiation.
        if constexpr (std::is_same_v<Real, long double>) {
            return WidestCascade();
        } else {
            static const Cascade<Real> cascade = MeasureCascade<Real>(100);
            return cascade;
        }
    }
};
using Reals = ::testing::Types<double, long double>;
TYPED_TEST_SUITE(CascadeTest, Reals);

TYPED_TEST(CascadeTest, LimitsNearThePublishedValues) {
    const auto& cascade = TestFixture::Measured();
    // These may be absent, and the lines below dereference them, so the test has to stop here if
    // one is.
    ASSERT_TRUE(cascade.rInfinity && cascade.delta && cascade.alpha);
    EXPECT_NEAR(static_cast<double>(cascade.alpha->value), -2.502907875095892, 1e-5);
    EXPECT_NEAR(static_cast<double>(cascade.rInfinity->value), 3.569945671870944, 1e-13);
    EXPECT_NEAR(static_cast<double>(cascade.delta->value), 4.669201609102990, 1e-6);
}

TYPED_TEST(CascadeTest, OnlyRightDigitsShown) {
    const auto& cascade = TestFixture::Measured();
    EXPECT_TRUE(DigitsRight(Shown(cascade.rInfinity), kPublishedRInfinity));
    EXPECT_TRUE(DigitsRight(Shown(cascade.delta), kPublishedDelta));
    EXPECT_TRUE(DigitsRight(Shown(cascade.alpha), kPublishedAlpha));
}

// Each delta_n and alpha_n is shown as a value of its own: right against its
// own true value, not its limit's, and with the digits the precision gives it
// (in double, R_8 is still right to some 14 decimals).
TYPED_TEST(CascadeTest, RatiosShownAsValuesOfTheirOwn) {
    // A floor on the decimals: without it a text showing hardly any digits could pass the check
    // that its digits are right.
    constexpr std::size_t kLeastDecimals = 6;
    constexpr std::size_t kLastChecked = 8;
    const auto& rows = TestFixture::Measured().rows;
    ASSERT_GT(rows.size(), kLastChecked);
    for (std::size_t n = 1; n <= kLastChecked; ++n) {
        SCOPED_TRACE("n = " + std::to_string(n));
        // delta_n compares two successive gaps, which takes R_n and the two before it, so it
        // starts at n = 2. alpha_n already exists at n = 1.
        if (n >= 2) {
            const std::string delta = Shown(rows[n].delta);
            EXPECT_GE(Decimals(delta), kLeastDecimals) << delta;
            EXPECT_TRUE(DigitsRight(delta, cascade_reference::kDelta[n]));
        }
        const std::string alpha = Shown(rows[n].alpha);
        EXPECT_GE(Decimals(alpha), kLeastDecimals) << alpha;
        EXPECT_TRUE(DigitsRight(alpha, cascade_reference::kAlpha[n]));
    }
}

// Every digit shown in every row is right, deep into the rounding noise; and
// each column has a value wherever its definition gives one.
TYPED_TEST(CascadeTest, EveryShownDigitIsRight) {
    namespace reference = cascade_reference;
    const auto& rows = TestFixture::Measured().rows;
    // The reference tables are indexed by row below; more rows than entries would read past their
    // end.
    ASSERT_LE(rows.size(), std::size(reference::kBirth));
    for (std::size_t n = 0; n < rows.size(); ++n) {
        SCOPED_TRACE("n = " + std::to_string(n));
        const auto& row = rows[n];
        const bool last = n + 1 == rows.size();
        EXPECT_TRUE(DigitsRight(RightDigits(row.r.value, row.r.error), reference::kSuperstable[n]));
        // Births start at r_1, so a ratio of their gaps needs r_1, r_2 and r_3 and first exists at
        // n = 3. The ratios of the R_n start one row earlier because R_0 exists.
        EXPECT_EQ(row.birth.has_value(), n >= 1);
        EXPECT_EQ(row.delta.has_value(), n >= 2);
        EXPECT_EQ(row.alpha.has_value(), n >= 1 && !last);
        EXPECT_EQ(row.birthDelta.has_value(), n >= 3);
        // The EXPECT lines above do not end the test on failure, so the optional still has to be
        // checked before use.
        if (row.birth) {
            EXPECT_TRUE(DigitsRight(Shown(row.birth), reference::kBirth[n])) << "r_n";
        }
        if (row.delta) {
            EXPECT_TRUE(DigitsRight(Shown(row.delta), reference::kDelta[n])) << "delta_n";
        }
        if (row.alpha) {
            EXPECT_TRUE(DigitsRight(Shown(row.alpha), reference::kAlpha[n])) << "alpha_n";
        }
        if (row.birthDelta) {
            EXPECT_TRUE(DigitsRight(Shown(row.birthDelta), reference::kBirthDelta[n]))
                << "delta_n of r_n";
        }
    }
}

TYPED_TEST(CascadeTest, Rows) {
    using Real = TypeParam;
    const auto& rows = TestFixture::Measured().rows;
    ASSERT_GE(rows.size(), 17u);
    EXPECT_EQ(rows[0].period, 1);
    // The period doubles from row to row: row 16 has 2^16 = 65536.
    EXPECT_EQ(rows[16].period, 65536);
    EXPECT_FALSE(rows[0].delta.has_value());
    EXPECT_FALSE(rows[1].delta.has_value());
    EXPECT_FALSE(rows[0].alpha.has_value());
    // alpha_n needs d_{n+1}: the last row has none.
    EXPECT_FALSE(rows.back().alpha.has_value());
    ASSERT_TRUE(rows[2].delta && rows[1].alpha);
    // (R_1 - R_0) / (R_2 - R_1) = 1.2360680 / 0.2624937 = 4.70894.
    EXPECT_NEAR(static_cast<double>(rows[2].delta->value), 4.708943013540503, 1e-12);
    EXPECT_NEAR(static_cast<double>(rows[1].alpha->value), -2.654744816835618, 1e-12);
    // Exact equality is meant: R_0 is 2 with no rounding.
    EXPECT_EQ(rows[0].r.value, Real(2));
    // R_4 = 3.566667379856268513972631: to 14 decimals at least.
    const std::string r4 = RightDigits(rows[4].r.value, rows[4].r.error);
    // 16 characters are the digit 3, the point and 14 decimals.
    EXPECT_GE(r4.size(), 16u) << r4;
    EXPECT_TRUE(DigitsRight(r4, 3.566667379856268513972631L));
}

// A long double done in software would take minutes: there the widest
// measurement is double's, and says so.
TEST(WidestCascade, InLongDoubleOnlyWhereTheHardwareHasIt) {
    const CascadeArithmetic arithmetic = WidestCascadeArithmetic();
    if (LongDoubleIsX87()) {
        EXPECT_STREQ(arithmetic.name, "long double");
        EXPECT_EQ(arithmetic.bits, 64);
        return;
    }
    EXPECT_STREQ(arithmetic.name, "double");
    EXPECT_EQ(arithmetic.bits, std::numeric_limits<double>::digits);
    const auto& widest = WidestCascade();
    const Cascade<double> measured = MeasureCascade<double>(100);
    // Checked before the loop, which indexes both lists by the same n.
    ASSERT_EQ(widest.rows.size(), measured.rows.size());
    for (std::size_t n = 0; n < measured.rows.size(); ++n) {
        // Compared exactly, errors included: a double keeps its value when widened to long double,
        // so a difference would mean another measurement.
        EXPECT_EQ(widest.rows[n].r.value, measured.rows[n].r.value) << "R_" << n;
        EXPECT_EQ(widest.rows[n].r.error, measured.rows[n].r.error) << "R_" << n;
    }
    ASSERT_TRUE(widest.delta && measured.delta);
    EXPECT_EQ(widest.delta->value, measured.delta->value);
}

TEST(WidestCascade, BestDeltaToEightDecimalsOnX86) {
    if (!LongDoubleIsX87()) {
        GTEST_SKIP() << "long double is not the 80-bit x87 format here";
    }
    const auto& cascade = WidestCascade();
    // R_0 to R_21. An exact count, so a change in where the measurement stops shows up here.
    ASSERT_EQ(cascade.rows.size(), 22u);
    ASSERT_TRUE(cascade.delta && cascade.rInfinity);
    EXPECT_NEAR(static_cast<double>(cascade.delta->value), 4.669201609102990, 1e-8);
    // The subtraction is done in long double, before the cast. Doubles near 3.57 lie about 4.4e-16
    // apart, too coarse for a tolerance of 1e-16; the small remainder 4.49e-14 keeps the extra
    // digits when it becomes a double.
    EXPECT_NEAR(static_cast<double>(cascade.rInfinity->value - 3.5699456718709L), 4.4901842e-14,
                1e-16);
}

}  // namespace
}  // namespace tarvel
