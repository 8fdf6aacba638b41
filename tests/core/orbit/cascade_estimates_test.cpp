/*
 * Checks the helpers that turn a sequence of measured terms into values with error estimates.
 * NeighbourEstimates takes a term's error from its distance to nearby terms, NeighbourhoodMax
 * widens errors to the largest beside them, AitkenExtrapolation speeds up convergence, and
 * BestEstimate picks the value with the smallest error. The inputs are short enough to work out by
 * hand.
 */
#include "cascade_estimates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace tarvel {
namespace {

std::vector<double> Errors(const std::vector<Estimate<double>>& estimates) {
    std::vector<double> errors;
    for (const auto& estimate : estimates) {
        errors.push_back(estimate.error);
    }
    return errors;
}

TEST(NeighbourEstimates, Table) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::string name;
        std::vector<double> values;
        std::vector<double> errors;
    };
    // With a reach of 2 the error is the largest distance to a term up to two places away. In the
    // halving row, 2 has neighbours 1, 2.5 and 2.75 at distances 1, 0.5 and 0.75, so its error is
    // 1. No neighbour, or a NaN among them, gives infinity.
    const std::vector<Case> cases = {
        {"none", {}, {}},
        {"a single term has no neighbour", {5}, {inf}},
        {"two terms", {1, 1.5}, {0.5, 0.5}},
        // Halving steps towards 3: the first term's error (1.5, from the
        // third) comes nearer its true distance 2 than the next step alone.
        {"two places either way", {1, 2, 2.5, 2.75, 2.875}, {1.5, 1, 1.5, 0.75, 0.375}},
        {"noise shows as scatter", {4.0, 4.1, 3.9, 4.1}, {0.1, 0.2, 0.2, 0.2}},
        {"a NaN neighbour leaves nothing known", {1, std::nan(""), 1.5}, {inf, inf, inf}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto estimates = NeighbourEstimates(c.values, 2);
        ASSERT_EQ(estimates.size(), c.values.size());
        const std::vector<double> errors = Errors(estimates);
        for (std::size_t i = 0; i < errors.size(); ++i) {
            // The difference of two infinities is NaN, which no tolerance can measure, so these
            // are compared for equality.
            if (std::isinf(c.errors[i])) {
                EXPECT_EQ(errors[i], c.errors[i]) << i;
            } else {
                EXPECT_NEAR(errors[i], c.errors[i], 1e-12) << i;
            }
        }
    }
}

TEST(NeighbourEstimates, ReachOne) {
    const auto estimates = NeighbourEstimates<double>({1, 2, 2.5, 2.75}, 1);
    EXPECT_EQ(Errors(estimates), (std::vector<double>{1, 1, 0.5, 0.25}));
}

TEST(NeighbourhoodMax, EachTakesTheLargestBesideIt) {
    EXPECT_EQ(NeighbourhoodMax<double>({}), std::vector<double>{});
    EXPECT_EQ(NeighbourhoodMax<double>({2}), std::vector<double>{2});
    // The maxima come from the errors as given, not from ones already widened: the fourth sees 2,
    // 1 and 3 and becomes 3, not 5.
    EXPECT_EQ(NeighbourhoodMax<double>({1, 5, 2, 1, 3}), (std::vector<double>{5, 5, 5, 3, 3}));
    // An exact term keeps its error of 0.
    EXPECT_EQ(NeighbourhoodMax<double>({0, 1e-16, 2e-16}), (std::vector<double>{0, 2e-16, 2e-16}));
}

TEST(AitkenExtrapolation, GeometricSequenceGivesItsLimit) {
    // 3 + 2 * 0.25^n.
    const std::vector<double> limits = AitkenExtrapolation<double>({5, 3.5, 3.125, 3.03125});
    ASSERT_EQ(limits.size(), 2u);
    EXPECT_DOUBLE_EQ(limits[0], 3);
    EXPECT_DOUBLE_EQ(limits[1], 3);
    // Alternating: 1 + (-0.5)^n.
    EXPECT_EQ(AitkenExtrapolation<double>({2, 0.5, 1.25}), std::vector<double>{1});
}

TEST(AitkenExtrapolation, NoCurvatureEndsIt) {
    EXPECT_TRUE(AitkenExtrapolation<double>({}).empty());
    EXPECT_TRUE(AitkenExtrapolation<double>({1, 2}).empty());
    // 1, 2, 3 has equal steps, which would mean dividing by zero. The extrapolation ends there and
    // does not go on to 2, 3, 5.
    EXPECT_TRUE(AitkenExtrapolation<double>({1, 2, 3, 5}).empty());
    EXPECT_EQ(AitkenExtrapolation<double>({5, 3.5, 3.125, 3.125, 3.125}).size(), 2u);
}

TEST(BestEstimate, SmallestErrorFirstOfEquals) {
    EXPECT_FALSE(BestEstimate<double>({}).has_value());
    // 2 and 3 tie at 0.1, and the earlier one must win.
    const auto best = BestEstimate<double>({{1, 0.5}, {2, 0.1}, {3, 0.1}, {4, 0.2}});
    ASSERT_TRUE(best.has_value());
    EXPECT_EQ(best->value, 2);
    EXPECT_EQ(best->error, 0.1);
}

}  // namespace
}  // namespace tarvel
