#include "cascade_digits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace tarvel {
namespace {

TEST(RightDigits, Table) {
    const long double inf = std::numeric_limits<long double>::infinity();
    struct Case {
        std::string name;
        long double value;
        long double error;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"delta off by 2e-8", 4.66920160844930873158L, 2.02e-8L, "4.6692016"},
        {"a decimal more for a smaller error", 4.66920160844930873158L, 1e-9L, "4.66920161"},
        // Nine decimals would read 4.669201609 (or ...608), half a unit away
        // from the value itself: with its error that is too far.
        {"a value at the half unit loses that decimal", 4.6692016085L, 1.0e-10L, "4.66920161"},
        {"both decimals kept", 2.95L, 0.004L, "2.95"},
        {"alpha, negative", -2.50290787778173189006L, 5.12e-9L, "-2.5029079"},
        // 18 decimals would end 696 with 4.1e-19 rounded off, which with the
        // error exceeds their half unit.
        {"R_1 in long double", 3.2360679774997896964L, 1.08e-19L, "3.23606797749978970"},
        {"R_0 is exact", 2.0L, 0.0L, "2"},
        {"only the units", 4.9L, 0.3L, "5"},
        {"4.4 and 5.0 both possible: no digit right", 4.7L, 0.3L, ""},
        {"not even the units", 4.7L, 0.6L, ""},
        {"rounds to zero from below", -0.03L, 0.01L, "0.0"},
        {"no error known", 4.7L, inf, ""},
        {"negative error", 4.7L, -1.0L, ""},
        {"NaN error", 4.7L, std::nanl(""), ""},
        {"NaN value", std::nanl(""), 0.1L, ""},
    };
    for (const Case& c : cases) {
#ifdef _WIN32
        // The Windows runtime writes a long double no finer than a double, so
        // the 18th decimal of R_1 cannot show there.
        if (c.error > 0 && c.error < 1e-17L) {
            continue;
        }
#endif
        EXPECT_EQ(RightDigits(c.value, c.error), c.text) << c.name;
    }
}

TEST(RightDecimals, HalfUnitCoversTheError) {
    EXPECT_EQ(RightDecimals(0.5L), 0);
    EXPECT_EQ(RightDecimals(0.04L), 1);
    EXPECT_EQ(RightDecimals(0.06L), 0);
    EXPECT_EQ(RightDecimals(2e-8L), 7);
    EXPECT_FALSE(RightDecimals(0.51L).has_value());
    EXPECT_FALSE(RightDecimals(-1e-9L).has_value());
}

}  // namespace
}  // namespace tarvel
