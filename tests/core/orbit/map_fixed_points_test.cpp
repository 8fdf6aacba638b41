/*
 * Checks the fixed points of a map's k-th iterate, with their multipliers, against a slow root
 * finder written here for the sine map. ScalarRoots scans [0, 1] for roots of SineIterateGap and
 * refines them in long double. The parameterised test pairs these with the engine's points by
 * index, so both lists must be in ascending order. It then recomputes the multipliers by the chain
 * rule and counts the stable points. A last test covers arguments that must give an empty result.
 */
#include "map_fixed_points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "row_name.h"

namespace tarvel {
namespace {

// The sine map's f^k in long double, written out apart from the engine.
long double SineIterateGap(long double x, long double r, int k) {
    long double y = x;
    for (int i = 0; i < k; ++i) {
        y = r * std::sin(std::numbers::pi_v<long double> * y);
    }
    return y - x;
}

// Every root of f^k(x) - x on [0, 1]: sign changes and zeros over a fine
// grid, each bisected 100 times.
std::vector<long double> ScalarRoots(long double r, int k) {
    std::vector<long double> roots;
    constexpr int kCells = 100000;
    long double before = SineIterateGap(0, r, k);
    // sin(0) is 0, so x = 0 is a root for any r; the scan starts to its right and would miss it.
    if (before == 0) {
        roots.push_back(0);
    }
    for (int i = 1; i <= kCells; ++i) {
        const long double at = static_cast<long double>(i) / kCells;
        const long double gap = SineIterateGap(at, r, k);
        if (gap == 0) {
            roots.push_back(at);
        } else if (before != 0 && (gap < 0) != (before < 0)) {
            // The cell is 1e-5 wide, and 100 halvings go far below the spacing of long doubles
            // near the root. The sign at the left end, kept in before, tells which half holds the
            // root.
            long double lo = static_cast<long double>(i - 1) / kCells;
            long double hi = at;
            for (int b = 0; b < 100; ++b) {
                const long double mid = (lo + hi) / 2;
                ((SineIterateGap(mid, r, k) < 0) == (before < 0) ? lo : hi) = mid;
            }
            roots.push_back((lo + hi) / 2);
        }
        // A zero on a grid point leaves before at 0, which keeps the next cell from reporting the
        // same root again.
        before = gap;
    }
    return roots;
}

struct FixedPointRow {
    const char* name;
    double r;
    int k;
    std::size_t count;
    std::size_t stable;
};

class SineFixedPointTest : public ::testing::TestWithParam<FixedPointRow> {};

TEST_P(SineFixedPointTest, AgainstAScalarRootFinder) {
    const FixedPointRow& row = GetParam();
    const std::vector<MapFixedPoint> points = MapFixedPoints(SineMap(), row.r, row.k);
    const std::vector<long double> roots = ScalarRoots(row.r, row.k);
    // Both counts are asserted first because the loop indexes the two lists together.
    ASSERT_EQ(points.size(), row.count);
    ASSERT_EQ(roots.size(), row.count);
    std::size_t stable = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(points[i].x, static_cast<double>(roots[i]), 1e-14) << i;
        // The multiplier: the product of r pi cos(pi x) along the cycle.
        long double product = 1;
        long double y = roots[i];
        for (int step = 0; step < row.k; ++step) {
            // The slope is taken at y before y moves on; the other order would leave out the first
            // point and take in one past the last.
            product *= row.r * std::numbers::pi_v<long double> *
                       std::cos(std::numbers::pi_v<long double> * y);
            y = row.r * std::sin(std::numbers::pi_v<long double> * y);
        }
        EXPECT_NEAR(points[i].multiplier, static_cast<double>(product), 1e-12) << i;
        stable += points[i].Stable() ? 1 : 0;
    }
    EXPECT_EQ(stable, row.stable);
}

// At r = 0.4 the multiplier at 0 is 0.4 pi, about 1.257, so 0 repels. At r = 0.75 the second
// iterate has four fixed points: 0, x* and the two points of the 2-cycle, which share one
// multiplier and so count as two stable points.
INSTANTIATE_TEST_SUITE_P(
    Sine, SineFixedPointTest,
    ::testing::Values(FixedPointRow{"f below R_0: 0 repels, x* attracts", 0.4, 1, 2, 1},
                      FixedPointRow{"f past the doubling: both repel", 0.75, 1, 2, 0},
                      FixedPointRow{"f squared with its stable 2-cycle", 0.75, 2, 4, 2},
                      FixedPointRow{"f squared before the 2-cycle", 0.6, 2, 2, 1},
                      FixedPointRow{"f squared in chaos", 0.95, 2, 4, 0}));

TEST(MapFixedPoints, OutsideTheirDomainNone) {
    EXPECT_TRUE(MapFixedPoints(SineMap(), 0.8, 0).empty());
    EXPECT_TRUE(MapFixedPoints(SineMap(), 0.8, kMapIterateMaxK + 1).empty());
    EXPECT_TRUE(MapFixedPoints(SineMap(), std::nan(""), 1).empty());
    // The Ricker map has no finite interval at r = 0.
    EXPECT_TRUE(MapFixedPoints(RickerMap(), 0, 1).empty());
    // x exp(2(1 - x)) = x holds at x = 0 and at x = 1.
    EXPECT_EQ(MapFixedPoints(RickerMap(), 2, 1).size(), 2u);
}

}  // namespace
}  // namespace tarvel
