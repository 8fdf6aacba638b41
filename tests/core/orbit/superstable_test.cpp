/*
 * Runs the search for superstable parameters in double and in long double and checks it against
 * literal values, a reference table and the ratio of neighbouring gaps. The typed suite compiles
 * each body once per type, and the tests that need the deepest search share one result per type.
 * Untyped tests then cover the count argument and the signed distance from 1/2 to a cycle point.
 */
#include "superstable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <type_traits>
#include <vector>

#include "cascade.h"
#include "cascade_reference.h"

namespace tarvel {
namespace {

using cascade_reference::kSuperstable;

template <class Real>
class SuperstableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A long double done in software takes hours to go as far as its
        // precision allows; the program measures in double there.
        if (std::numeric_limits<Real>::digits > WidestCascadeArithmetic().bits) {
            // A skip raised in SetUp keeps the test body from running, so the long search behind
            // All() is never started.
            GTEST_SKIP() << "long double is software arithmetic here";
        }
    }
    // As far as the type's precision goes; computed once.
    static const Superstable<Real>& All() {
        // The static is separate for each Real. The request for 1000 is far above the 17 entries
        // double can give, so precision ends the search, not the count.
        static const Superstable<Real> found = FindSuperstable<Real>(1000);
        return found;
    }
};
using Reals = ::testing::Types<double, long double>;
TYPED_TEST_SUITE(SuperstableTest, Reals);

TYPED_TEST(SuperstableTest, LiteralValues) {
    using Real = TypeParam;
    const std::vector<Real> r = FindSuperstable<Real>(11).r;
    ASSERT_EQ(r.size(), 11u);
    EXPECT_EQ(r[0], Real(2));
    // 1 + sqrt(5), correctly rounded to the type.
    EXPECT_EQ(r[1], static_cast<Real>(3.2360679774997896964091736687313L));
    EXPECT_NEAR(static_cast<double>(r[2]), 3.498561699327702, 1e-13);
    EXPECT_NEAR(static_cast<double>(r[3]), 3.554640862768825, 1e-13);
    EXPECT_NEAR(static_cast<double>(r[6]), 3.569795293749945, 1e-13);
    EXPECT_NEAR(static_cast<double>(r[10]), 3.569945355486469, 1e-13);
}

TYPED_TEST(SuperstableTest, DeltaElevenFromTheParameters) {
    using Real = TypeParam;
    const std::vector<Real> r = FindSuperstable<Real>(12).r;
    ASSERT_EQ(r.size(), 12u);
    // The gap r[11] - r[10] is only about 2.5e-7, so rounding in the parameters is magnified by
    // the division; hence 1e-7 here and not 1e-13.
    const Real delta11 = (r[10] - r[9]) / (r[11] - r[10]);
    EXPECT_NEAR(static_cast<double>(delta11), 4.66920150951, 1e-7);
}

TYPED_TEST(SuperstableTest, EveryErrorEstimateCoversTheTrueError) {
    using Real = TypeParam;
    const Superstable<Real>& found = TestFixture::All();
    ASSERT_EQ(found.r.size(), found.error.size());
    // Keeps the index n below inside the reference table.
    ASSERT_LE(found.r.size(), std::size(kSuperstable));
    for (std::size_t n = 0; n < found.r.size(); ++n) {
        const long double off = std::abs(static_cast<long double>(found.r[n]) - kSuperstable[n]);
        // The reference itself is rounded to 25 digits.
        EXPECT_LE(off, static_cast<long double>(found.error[n]) + 1e-24L)
            << "R_" << n << " off " << static_cast<double>(off);
    }
}

TYPED_TEST(SuperstableTest, StopsWherePrecisionNoLongerSeparatesThem) {
    using Real = TypeParam;
    const std::vector<Real>& r = TestFixture::All().r;
    if constexpr (std::is_same_v<Real, double>) {
        // R_16 is the last whose gap keeps 2^17 ulps.
        EXPECT_EQ(r.size(), 17u);
        EXPECT_EQ(SuperstableParameters(1000), r);
    } else if (std::numeric_limits<Real>::digits == 64) {
        EXPECT_EQ(r.size(), 22u);
        EXPECT_EQ(SuperstableParametersLong(1000), r);
        EXPECT_NEAR(static_cast<double>(r[21] - 3.5699456718709L), 3.1144128013e-14, 2e-16);
    }
    ASSERT_GE(r.size(), 17u);
    // Starts at 2 because a ratio needs three parameters. The first is 1.23607 / 0.26249 = 4.7089,
    // which just fits the tolerance of 0.04.
    for (std::size_t n = 2; n < r.size(); ++n) {
        EXPECT_GT(r[n], r[n - 1]) << n;
        const Real delta = (r[n - 1] - r[n - 2]) / (r[n] - r[n - 1]);
        EXPECT_NEAR(static_cast<double>(delta), 4.669, 0.04) << n;
    }
    EXPECT_NEAR(static_cast<double>(r[16]), 3.569945671840413, 1e-13);
}

TEST(SuperstableParameters, Counts) {
    EXPECT_TRUE(SuperstableParameters(0).empty());
    EXPECT_TRUE(SuperstableParameters(-5).empty());
    EXPECT_EQ(SuperstableParameters(1), std::vector<double>{2.0});
    EXPECT_EQ(SuperstableParameters(2).size(), 2u);
    EXPECT_EQ(SuperstableParameters(5).size(), 5u);
    EXPECT_EQ(SuperstableParametersLong(3).size(), 3u);
}

// The sign is cycle point minus 1/2: R_1 / 4 = 0.80902 gives +0.30902, while f^2(1/2) = 0.3836 at
// R_2 gives -0.1164. An index below 1 gives NaN.
TEST(CycleOffset, NearestCyclePointToOneHalf) {
    // At R_1 the 2-cycle is {1/2, R_1 / 4}: d_1 = (sqrt(5) - 1) / 4.
    EXPECT_NEAR(CycleOffset(3.2360679774997896964, 1), 0.30901699437494742, 1e-16);
    // At R_2, f^2(1/2) is the 4-cycle's point nearest 1/2, below it.
    EXPECT_NEAR(CycleOffset(3.498561699327702, 2), -0.1164, 1e-4);
    EXPECT_TRUE(std::isnan(CycleOffset(3.5, 0)));
    EXPECT_TRUE(std::isnan(CycleOffset(3.5L, -1)));
}

}  // namespace
}  // namespace tarvel
