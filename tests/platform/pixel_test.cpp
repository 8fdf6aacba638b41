/*
 * Checks how ToPixel turns a double into an int pixel: it adds 0.5, drops the fraction toward zero
 * and holds the result between -kPixelLimit and kPixelLimit. Each row of the table runs as a test
 * of its own, and a compile-time check bounds kPixelLimit itself.
 */
#include "pixel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "row_name.h"

namespace tarvel {

namespace {

struct PixelCase {
    const char* name;
    double value;
    int pixel;
};

class ToPixelRule : public ::testing::TestWithParam<PixelCase> {};

TEST_P(ToPixelRule, AddsHalfAndTruncatesTowardZero) {
    EXPECT_EQ(ToPixel(GetParam().value), GetParam().pixel);
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Truncation differs from floor below zero: -2.6 + 0.5 is -2.1, which is cut to -2, where floor
// would give -3. Just inside the negative limit, 0.4 + 0.5 leaves -kPixelLimit + 0.9, which is cut
// to -kPixelLimit + 1. NaN compares false with everything, so the order and sense of the
// comparisons in a clamp decide which limit it lands on; the NaN row pins the positive one.
INSTANTIATE_TEST_SUITE_P(
    Values, ToPixelRule,
    ::testing::Values(
        PixelCase{"0 stays 0", 0.0, 0}, PixelCase{"-0 is 0", -0.0, 0},
        PixelCase{"0.4999 rounds down", 0.4999, 0}, PixelCase{"0.5 rounds up", 0.5, 1},
        PixelCase{"2.5 becomes 3", 2.5, 3}, PixelCase{"265.26 becomes 265", 265.26, 265},
        PixelCase{"-0.7 truncates toward zero to 0", -0.7, 0},
        PixelCase{"-1.5 becomes -1", -1.5, -1}, PixelCase{"-2.5 becomes -2", -2.5, -2},
        PixelCase{"-2.6 becomes -2", -2.6, -2},
        PixelCase{"the double below 0.5 sums to 1.0 and becomes 1", 0.49999999999999994, 1},
        PixelCase{"just inside the limit", kPixelLimit - 1.0, kPixelLimit - 1},
        PixelCase{"the limit itself", static_cast<double>(kPixelLimit), kPixelLimit},
        PixelCase{"just inside the negative limit", -kPixelLimit + 0.4, -kPixelLimit + 1},
        PixelCase{"1e300 saturates", 1e300, kPixelLimit},
        PixelCase{"-1e300 saturates", -1e300, -kPixelLimit},
        PixelCase{"the largest double saturates", std::numeric_limits<double>::max(), kPixelLimit},
        PixelCase{"+inf saturates", kInf, kPixelLimit},
        PixelCase{"-inf saturates", -kInf, -kPixelLimit},
        PixelCase{"NaN saturates at the positive limit", kNaN, kPixelLimit},
        PixelCase{"2^31 saturates instead of overflowing an int", 2147483648.0, kPixelLimit}));

// A few window-sized additions to a saturated pixel must stay inside an int.
static_assert(static_cast<long long>(kPixelLimit) * 64 < std::numeric_limits<int>::max());

}  // namespace

}  // namespace tarvel
