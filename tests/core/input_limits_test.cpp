/*
 * Runs CheckInputLimits on a table of r and x0 values and compares the corrected values and the
 * messages it reports. The function changes both variables in place and reports through a
 * callback, so the test's lambda can record the text together with what the variables hold at that
 * moment. The limits themselves count as outside: 0 and 5 are reset for r, while 4.999 passes.
 */
#include "input_limits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "row_name.h"

namespace tarvel {

namespace {

struct LimitCase {
    const char* name;
    double r, x0;
    double expectedR, expectedX0;
    std::vector<std::string> messages;
};

class InputLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(InputLimits, ResetsAndReportsInOrder) {
    const auto& c = GetParam();
    double r = c.r;
    double x0 = c.x0;
    std::vector<std::string> shown;
    // Each message must see its reset value already stored.
    std::vector<std::pair<double, double>> valuesWhenShown;
    // Captures r and x0 by reference, so the recorded pair is their state during the call, not
    // their starting values.
    CheckInputLimits(r, x0, [&](const std::string& text) {
        shown.push_back(text);
        valuesWhenShown.emplace_back(r, x0);
    });
    EXPECT_EQ(r, c.expectedR);
    EXPECT_EQ(x0, c.expectedX0);
    // Comparing whole vectors checks number, wording and order at once.
    EXPECT_EQ(shown, c.messages);
    // front() and back() need a non-empty vector. With r=7 and x0=2 the first message must find r
    // at 4.9 and the last must find x0 at 0.9.
    if (!shown.empty()) {
        EXPECT_EQ(valuesWhenShown.front().first, c.expectedR);
        EXPECT_EQ(valuesWhenShown.back().second, c.expectedX0);
    }
}

const char* const kRLow = "r must be greater than 0. Reset to 0.1";
const char* const kRHigh = "r must be less than 5. Reset to 4.9";
const char* const kXLow = "x must be greater than 0. Reset to 0.1";
const char* const kXHigh = "x must be less than 1. Reset to 0.9";

// The lambda names the tests after their rows. GoogleTest wants unique names of letters, digits
// and underscores, hence r4_999Passes rather than a point.
INSTANTIATE_TEST_SUITE_P(
    Table, InputLimits,
    ::testing::Values(LimitCase{"r0", 0, 0.5, 0.1, 0.5, {kRLow}},
                      LimitCase{"rMinus1", -1, 0.5, 0.1, 0.5, {kRLow}},
                      LimitCase{"r5", 5, 0.5, 4.9, 0.5, {kRHigh}},
                      LimitCase{"r4_999Passes", 4.999, 0.5, 4.999, 0.5, {}},
                      LimitCase{"x1", 3.8, 1, 3.8, 0.9, {kXHigh}},
                      LimitCase{"x0", 3.8, 0, 3.8, 0.1, {kXLow}},
                      LimitCase{"xNegative", 3.8, -2, 3.8, 0.1, {kXLow}},
                      LimitCase{"r7x2TwoMessagesRFirst", 7, 2, 4.9, 0.9, {kRHigh, kXHigh}},
                      LimitCase{"rNegativeX0BothLow", -3, 0, 0.1, 0.1, {kRLow, kXLow}},
                      LimitCase{"defaultsUntouched", 3.8, 0.9, 3.8, 0.9, {}}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace

}  // namespace tarvel
