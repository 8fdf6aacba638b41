#include "period_birth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>
#include <string>

#include "cascade.h"
#include "cascade_reference.h"
#include "superstable.h"

namespace tarvel {
namespace {

using cascade_reference::kBirth;

template <class Real>
class PeriodBirthTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A long double done in software takes hours to go as far as its
        // precision allows; the program measures in double there.
        if (std::numeric_limits<Real>::digits > WidestCascadeArithmetic().bits) {
            GTEST_SKIP() << "long double is software arithmetic here";
        }
    }
    // As far as the type's precision goes; computed once.
    static const Superstable<Real>& Superstables() {
        static const Superstable<Real> found = FindSuperstable<Real>(1000);
        return found;
    }
    static const PeriodBirths<Real>& All() {
        static const PeriodBirths<Real> births = FindPeriodBirths(Superstables().r);
        return births;
    }
};
using Reals = ::testing::Types<double, long double>;
TYPED_TEST_SUITE(PeriodBirthTest, Reals);

TYPED_TEST(PeriodBirthTest, TheValuesTextbooksList) {
    using Real = TypeParam;
    const PeriodBirths<Real>& births = TestFixture::All();
    ASSERT_GE(births.r.size(), 6u);
    EXPECT_EQ(births.r[0], Real(3));
    // 1 + sqrt(6), correctly rounded to the type.
    EXPECT_EQ(births.r[1], static_cast<Real>(3.449489742783178098197284074705891L));
    for (std::size_t n = 3; n <= 6; ++n) {
        EXPECT_NEAR(static_cast<double>(births.r[n - 1]), static_cast<double>(kBirth[n]), 1e-12)
            << "r_" << n;
    }
}

// Each r_n within its error of the true value, and between R_{n-1} and R_n,
// for as long as R_n is known.
TYPED_TEST(PeriodBirthTest, EveryErrorEstimateCoversTheTrueError) {
    using Real = TypeParam;
    const std::vector<Real>& superstable = TestFixture::Superstables().r;
    const PeriodBirths<Real>& births = TestFixture::All();
    ASSERT_EQ(births.r.size(), births.error.size());
    EXPECT_EQ(births.r.size() + 1, superstable.size());
    ASSERT_LT(births.r.size(), std::size(kBirth));
    for (std::size_t i = 0; i < births.r.size(); ++i) {
        const std::size_t n = i + 1;
        SCOPED_TRACE("r_" + std::to_string(n));
        const long double off = std::abs(static_cast<long double>(births.r[i]) - kBirth[n]);
        EXPECT_LE(off, static_cast<long double>(births.error[i]));
        EXPECT_GT(births.r[i], superstable[n - 1]);
        EXPECT_LT(births.r[i], superstable[n]);
    }
}

std::vector<double> Evenly(std::size_t count, double from, double step) {
    std::vector<double> values;
    for (std::size_t i = 0; i < count; ++i) {
        values.push_back(from + step * static_cast<double>(i));
    }
    return values;
}

// r_1 and r_2 need no search; the others stop at the first bracket that
// FindSuperstable could not have given, at once and without a long search.
TEST(PeriodBirths, AnyParametersGiven) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double r1 = 3.0;
    const double r2 = 1 + std::sqrt(6.0);
    struct Case {
        const char* name;
        std::vector<double> superstable;
        std::vector<double> births;
    };
    const Case cases[] = {
        {"none", {}, {}},
        {"R_0 alone", {2.0}, {}},
        {"R_0 and R_1", {2.0, 3.236}, {r1}},
        {"NaN", {2.0, 3.236, 3.4986, nan, 3.57}, {r1, r2}},
        {"decreasing", {2.0, 3.236, 3.4986, 3.4, 3.3}, {r1, r2}},
        {"100 equal values", std::vector<double>(100, 3.5), {r1, r2}},
        {"100 values 0.01 apart", Evenly(100, 2.0, 0.01), {r1, r2}},
        {"100 values 1e-10 apart from R_4", Evenly(100, 3.5666737985626851, 1e-10), {r1, r2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PeriodBirths<double> births = FindPeriodBirths(c.superstable);
        EXPECT_EQ(births.r, c.births);
        EXPECT_EQ(births.error.size(), births.r.size());
    }
}

}  // namespace
}  // namespace tarvel
