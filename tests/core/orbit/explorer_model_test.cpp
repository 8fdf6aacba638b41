/*
 * Compares the fixed points of the iterated logistic map, the histogram of visited values and
 * whole explorer frames with values known another way: closed forms, literals or the program's own
 * iteration. Two helpers supply the closed forms for f and f²; higher iterates are checked by
 * their number of points and by mapping points back onto themselves. The frame tests fill a
 * request, compute it and read the frame. Equality is exact where the same arithmetic must have
 * been used, and has a tolerance where a root is searched for or an average is taken.
 */
#include "explorer_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "explorer_density.h"
#include "explorer_fixed_points.h"
#include "logistic_map.h"
#include "run_record.h"
#include "run_setup.h"
#include "std_compat.h"

namespace tarvel {
namespace {

// The fixed points of f and the 2-cycle of f², with their multipliers, in
// closed form.
struct ClosedForm {
    double x;
    // The derivative of the iterate at x. Below 1 in absolute value, nearby orbits are drawn in
    // and the point is stable.
    double multiplier;
};

// Solves r x (1 - x) = x, which gives 0 and 1 - 1/r. The derivative r (1 - 2x) is r at the first
// and 2 - r at the second: r = 2.5 gives 0.6 with multiplier -0.5. Up to r = 1 the second point is
// not a separate one inside [0, 1], so it is left out.
std::vector<ClosedForm> FixedPointsOfF(double r) {
    std::vector<ClosedForm> points = {{0, r}};
    if (r > 1) {
        points.push_back({1 - 1 / r, 2 - r});
    }
    return points;
}

// The fixed points of f are also fixed by f², with their multipliers squared by the chain rule.
// Past r = 3 come the two points that f swaps, the roots of r²x² - r(r + 1)x + (r + 1) = 0. Both
// have the product of f's slopes at the two points, 4 + 2r - r², as multiplier.
std::vector<ClosedForm> FixedPointsOfF2(double r) {
    std::vector<ClosedForm> points = {{0, r * r}};
    if (r > 1) {
        points.push_back({1 - 1 / r, (2 - r) * (2 - r)});
    }
    if (r > 3) {
        const double root = std::sqrt((r - 3) * (r + 1));
        const double cycle = 4 + 2 * r - r * r;
        points.push_back({(r + 1 - root) / (2 * r), cycle});
        points.push_back({(r + 1 + root) / (2 * r), cycle});
    }
    // The tests compare by index in ascending x, but 1 - 1/r was added first although it lies
    // between the cycle's points: at r = 3.2 the order is 0, 0.513, 0.6875, 0.799.
    std::sort(points.begin(), points.end(),
              [](const ClosedForm& a, const ClosedForm& b) { return a.x < b.x; });
    return points;
}

TEST(ExplorerFixedPoints, MatchTheClosedFormsOfFAndF2) {
    // The values lie on both sides of r = 1, of r = 3 and of the 2-cycle's loss of stability: its
    // multiplier is about -0.95 at 3.44 and -1.25 at 3.5. No value sits on a border, where points
    // merge or stability hangs on rounding.
    for (const double r : {0.5, 1.5, 2.5, 2.9, 3.2, 3.44, 3.5, 3.83, 3.9, 4.0}) {
        for (const int k : {1, 2}) {
            const auto expected = k == 1 ? FixedPointsOfF(r) : FixedPointsOfF2(r);
            const auto found = FixedPointsOfIterate(r, k);
            const std::string row = "r=" + std::to_string(r) + " k=" + std::to_string(k);
            ASSERT_EQ(found.size(), expected.size()) << row;
            for (std::size_t i = 0; i < found.size(); ++i) {
                EXPECT_NEAR(found[i].x, expected[i].x, 1e-12) << row << " point " << i;
                EXPECT_NEAR(found[i].multiplier, expected[i].multiplier, 1e-9)
                    << row << " point " << i;
                EXPECT_EQ(found[i].Stable(), std::abs(expected[i].multiplier) < 1)
                    << row << " point " << i;
            }
        }
    }
}

TEST(ExplorerFixedPoints, StabilityOfTheTwoCycleAtLiteralR) {
    // 4 + 2r - r²: 0.16 at r = 3.2 (stable), -1.25 at r = 3.5 (not).
    const auto at32 = FixedPointsOfIterate(3.2, 2);
    // In ascending order the indexes are 0 for x = 0, 1 and 3 for the 2-cycle, and 2 for 1 - 1/r.
    ASSERT_EQ(at32.size(), 4u);
    EXPECT_NEAR(at32[1].x, 0.5130445095, 1e-9);
    EXPECT_NEAR(at32[3].x, 0.7994554905, 1e-9);
    EXPECT_TRUE(at32[1].Stable());
    EXPECT_FALSE(at32[2].Stable());  // 1 - 1/r = 0.6875, multiplier 1.44
    const auto at35 = FixedPointsOfIterate(3.5, 2);
    ASSERT_EQ(at35.size(), 4u);
    EXPECT_FALSE(at35[1].Stable());
}

TEST(ExplorerFixedPoints, EighthIterateAtFourHasAll256Points) {
    const auto points = FixedPointsOfIterate(4, 8);
    // At r = 4 each iteration doubles the number of times the curve crosses the diagonal, so f^8
    // has 2^8 = 256 fixed points. At 0 the slope is 4^8 = 65536, which a double holds exactly.
    ASSERT_EQ(points.size(), 256u);
    EXPECT_EQ(points.front().x, 0);
    EXPECT_EQ(points.front().multiplier, 65536);
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The points away from 0 have multipliers of size 2^8, so an error in x comes back about
        // 256 times larger; the tolerance leaves room for that.
        EXPECT_NEAR(IterateMapPower(points[i].x, 4, 8), points[i].x, 1e-9) << i;
        EXPECT_FALSE(points[i].Stable()) << i;
        if (i > 0) {
            // Strictly less: two equal neighbours would mean that one crossing was reported twice.
            EXPECT_LT(points[i - 1].x, points[i].x) << i;
        }
    }
}

TEST(ExplorerFixedPoints, TouchingAndNeutralPointsAreFoundOnce) {
    struct Point {
        double x;
        double multiplier;
        // Set by the kind of root. A rounding error e in the curve moves a simple crossing by
        // about e, a touching (double) root by about the square root of e, and a triple root by
        // about its cube root. With e near 1e-16 that is about 1e-8 and 5e-6, hence 1e-7 and 1e-4
        // in the rows. 0 asks for the exact value.
        double xTolerance;
    };
    struct Row {
        const char* name;
        double r;
        int k;
        std::vector<Point> expected;
    };
    // At r = 1 + sqrt(8) the two 3-cycles are born together: f^3 touches the
    // diagonal at the roots of x^3 - (10 + sqrt 2)/7 x^2 + (13 + 16 sqrt 2)/49 x
    // + (31 - 41 sqrt 2)/343, multiplier +1. Its double is 2e-16 past the
    // birth, so the curve crosses twice some 1e-8 apart: one point.
    const double birth = 1 + std::sqrt(8.0);
    const std::vector<Row> rows = {
        {"r=1+sqrt8 k=3: both 3-cycles as one touching cycle",
         birth,
         3,
         {{0, 56.1126983722080911, 0},
          {0.159928818446256389, 1, 1e-7},
          {0.514355277061990491, 1, 1e-7},
          {0.738796125036258557, -6.11269837220809107, 1e-12},
          {0.956317841973623841, 1, 1e-7}}},
        {"r=3.8284 k=3: just before, only the fixed points of f",
         3.8284,
         3,
         {{0, 56.111505690304, 0}, {0.738794274370494, -6.112426330304, 1e-12}}},
        {"r=3.8285 k=3: just after, a stable and an unstable 3-cycle",
         3.8285,
         3,
         {{0, 56.1159027991250006, 0},
          {0.15912636784078912731, 0.857451796171, 1e-12},
          {0.16072485186805502668, 1.14172370383, 1e-12},
          {0.51227308147124032612, 0.857451796171, 1e-12},
          {0.51643545332318915572, 1.14172370383, 1e-12},
          {0.738801097035392452, -6.11342929912500014, 1e-12},
          {0.95609082978384357425, 1.14172370383, 1e-12},
          {0.95654831867749033857, 0.857451796171, 1e-12}}},
        {"r=3 k=1: the fixed point doubles, multiplier -1",
         3,
         1,
         {{0, 3, 0}, {2.0 / 3, -1, 1e-15}}},
        // f^2 - x has a triple root at 2/3: rounding blurs it to some 1e-5.
        {"r=3 k=2: the cycle is born at the fixed point, once",
         3,
         2,
         {{0, 9, 0}, {2.0 / 3, 1, 1e-4}}},
        {"r=1 k=1: 0 touches the diagonal", 1, 1, {{0, 1, 0}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto found = FixedPointsOfIterate(row.r, row.k);
        ASSERT_EQ(found.size(), row.expected.size());
        for (std::size_t i = 0; i < found.size(); ++i) {
            const Point& expected = row.expected[i];
            EXPECT_NEAR(found[i].x, expected.x, expected.xTolerance) << "point " << i;
            EXPECT_NEAR(found[i].multiplier, expected.multiplier, 1e-6) << "point " << i;
            // Neutral covers both signs: +1 where the curve touches the diagonal and -1 where the
            // period doubles. The cutoff here is applied to the expected multiplier, not to the
            // computed one.
            EXPECT_EQ(found[i].Neutral(), std::abs(std::abs(expected.multiplier) - 1) < 1e-9)
                << "point " << i;
        }
    }
}

TEST(ExplorerFixedPoints, Edges) {
    const auto atZero = FixedPointsOfIterate(0, 1);
    // At r = 0 every x maps to 0, so 0 is the one fixed point and its multiplier is 0.
    ASSERT_EQ(atZero.size(), 1u);
    EXPECT_EQ(atZero[0].x, 0);
    EXPECT_TRUE(atZero[0].Stable());
    // r = 5: 0 and 0.8 as the pure map has them, both unstable.
    const auto atFive = FixedPointsOfIterate(5, 1);
    ASSERT_EQ(atFive.size(), 2u);
    EXPECT_NEAR(atFive[1].x, 0.8, 1e-15);
    EXPECT_NEAR(atFive[1].multiplier, -3, 1e-12);
    // k outside 1 to 8 and an r that is NaN give an empty list, not an error.
    EXPECT_TRUE(FixedPointsOfIterate(3, 0).empty());
    EXPECT_TRUE(FixedPointsOfIterate(3, 9).empty());
    EXPECT_TRUE(FixedPointsOfIterate(std::nan(""), 1).empty());
}

TEST(ExplorerFixedPoints, IterateIsTheProgramsIteration) {
    for (const double r : {2.5, 3.8, 4.0, 4.7}) {
        // Nine values are x(0) to x(8), so values[8] is the result of eight steps. At r = 4.7 the
        // formula takes the orbit above 1 at step 6, about 1.07, and the two functions must agree
        // there as well.
        double values[9];
        IterateLogisticMap(0.3, r, 9, values);
        EXPECT_EQ(IterateMapPower(0.3, r, 8), values[8]) << r;
        EXPECT_EQ(IterateMapPower(0.3, r, 1), values[1]) << r;
    }
}

TEST(ExplorerDensity, CountsValuesInsideTheUnitInterval) {
    const std::vector<double> values = {0, 0.25, 0.5, 1, std::nan(""), -0.1, 1.5, 0.3};
    // Five of the eight values count: NaN, -0.1 and 1.5 are dropped, also from the total. The bins
    // get 1, 2, 1 and 1 of them, 0.25 opening the second bin and 1 belonging to the last. Each
    // count is divided by 5 * 0.25, so 2 becomes 1.6 and the area is 1.
    EXPECT_EQ(VisitDensity(values.data(), static_cast<int>(values.size()), 4),
              (std::vector<double>{0.8, 1.6, 0.8, 0.8}));
    // With no values the bins are 0, not the NaN that dividing by a zero total would give.
    EXPECT_EQ(VisitDensity(values.data(), 0, 2), (std::vector<double>{0, 0}));
    EXPECT_TRUE(VisitDensity(values.data(), 4, 0).empty());
}

TEST(ExplorerDensity, AtFourTheHistogramFollowsTheClosedForm) {
    constexpr int kCount = 1000000;
    constexpr int kBins = 100;
    std::vector<double> values(kCount + 1000);
    IterateLogisticMap(0.9, 4, static_cast<int>(values.size()), values.data());
    // The first 1000 values are skipped, so the start at 0.9 has little say in the histogram.
    const auto density = VisitDensity(values.data() + 1000, kCount, kBins);
    double distance = 0;
    for (int i = 0; i < kBins; ++i) {
        const double a = static_cast<double>(i) / kBins;
        const double b = static_cast<double>(i + 1) / kBins;
        // Adds up the area between the two densities. Each bin is compared with the closed form's
        // mean over that bin, because the density itself grows without bound towards 0 and 1 and a
        // single point would misjudge the end bins.
        distance +=
            std::abs(density[static_cast<std::size_t>(i)] - LogisticBinDensityAtFour(a, b)) / kBins;
    }
    EXPECT_LT(distance, 0.02);
    EXPECT_NEAR(LogisticDensityAtFour(0.5), 2 / std::numbers::pi, 1e-15);
    EXPECT_EQ(LogisticDensityAtFour(1.5), 0);
    // The bins' closed-form means add up to 1.
    EXPECT_NEAR(LogisticBinDensityAtFour(0, 1), 1, 1e-15);
}

TEST(ExplorerModel, SeriesIsTheRunsValuesBitForBit) {
    for (const double r : {3.8, 2.5, 3.999}) {
        auto record = std::make_unique<RunRecord>();
        PrepareRun(
            *record, FORMAT_WAVE, 1, r, 0.9, 0, 1024, [](const std::string&) {}, [](int) {});
        ExplorerRequest request;
        request.state.r = r;
        request.state.x0 = 0.9;
        request.state.n = 400;
        const auto frame = ComputeExplorerFrame(request);
        ASSERT_TRUE(frame);
        ASSERT_EQ(frame->series.size(), 401u);
        // Compares bytes, which also tells 0 from -0. The record's m_nPoints must not exceed the
        // series' 401 values, or memcmp would read past them.
        EXPECT_EQ(std::memcmp(frame->series.data(), record->m_dX,
                              sizeof(double) * static_cast<std::size_t>(record->m_nPoints)),
                  0)
            << r;
    }
}

TEST(ExplorerModel, ReadingsAndEscapes) {
    struct Case {
        std::string name;
        double r;
        double x0;
        int k;
        int n;
        std::optional<int> escape;
        int period;
        // A range, because a finite orbit only approaches the limit: r = 4 tends to ln 2 = 0.693.
        // Starting at 0 every step multiplies by 3.8, so ln 3.8 = 1.335. At r = 0 the slope is 0
        // and its logarithm is minus infinity, so both bounds are.
        double lyapunovAtLeast;
        double lyapunovAtMost;
    };
    const std::vector<Case> cases = {
        {"r = 3.2: a 2-cycle", 3.2, 0.9, 1, 100, std::nullopt, 2, -1, -0.1},
        {"r = 3.8: chaotic", 3.8, 0.9, 1, 100, std::nullopt, 0, 0.3, 0.5},
        {"r = 4, k = 8", 4, 0.9, 8, 100, std::nullopt, 0, 0.6, 0.8},
        {"r = 0: all zeros after x(0)", 0, 0.9, 1, 10, std::nullopt, 1, -INFINITY, -INFINITY},
        {"x(0) = 0 sits on the fixed point", 3.8, 0, 1, 100, std::nullopt, 1, 1.33, 1.34},
        {"x(0) = 1 lands on 0", 3.8, 1, 1, 100, std::nullopt, 1, 1.33, 1.34},
        {"r = 5 escapes at step 2", 5, 0.9, 1, 100000, 2, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ExplorerRequest request;
        request.state = {c.r, c.x0, c.k, c.n};
        const auto frame = ComputeExplorerFrame(request);
        ASSERT_TRUE(frame) << c.name;
        // The series includes x(0). At r = 5 it is 0.9, 0.45, 1.2375: escape at step 2, three
        // values. Without an escape there are n + 1.
        EXPECT_EQ(frame->series.size(),
                  static_cast<std::size_t>(c.escape ? *c.escape + 1 : c.n + 1))
            << c.name;
        EXPECT_EQ(frame->series[0], c.x0) << c.name;
        EXPECT_EQ(frame->escapeStep, c.escape) << c.name;
        // Period and exponent are compared just for orbits that stay inside; the zeros in the
        // escaping row are fillers.
        if (!c.escape) {
            EXPECT_EQ(frame->period, c.period) << c.name;
            EXPECT_GE(frame->lyapunov, c.lyapunovAtLeast) << c.name;
            EXPECT_LE(frame->lyapunov, c.lyapunovAtMost) << c.name;
        }
    }
}

// An orbit that leaves [0, 1] is shown as it is: the series stops at the step
// that left, with that step's value unclamped, and there is no density.
TEST(ExplorerModel, AnEscapingOrbitStopsAtItsUnclampedStep) {
    struct Case {
        std::string name;
        double r;
        double x0;
        int n;
        int escape;
        std::size_t shown;  // values in the series
    };
    const std::vector<Case> cases = {
        {"r = 4.5, x(0) = 0.3: leaves at step 9", 4.5, 0.3, 100, 9, 10},
        {"r = 5, x(0) = 0.9: leaves at step 2", 5, 0.9, 10, 2, 3},
        {"N shorter than the escape: N steps, all inside", 4.01, 0.2, 20, 41, 21},
    };
    for (const Case& c : cases) {
        ExplorerRequest request;
        request.state = {c.r, c.x0, 1, c.n};
        const auto frame = ComputeExplorerFrame(request);
        ASSERT_TRUE(frame) << c.name;
        // The escape is reported even when it lies beyond the steps asked for: the last case shows
        // 20 steps and still names step 41.
        EXPECT_EQ(frame->escapeStep, c.escape) << c.name;
        ASSERT_EQ(frame->series.size(), c.shown) << c.name;
        std::vector<double> run(c.shown);
        IterateLogisticMap(c.x0, c.r, static_cast<int>(c.shown), run.data());
        // Counts the shown values before the escape: min(10, 9) = 9 in the first case, and min(21,
        // 41) = 21, the whole series, in the last.
        const std::size_t inside =
            std::min<std::size_t>(c.shown, static_cast<std::size_t>(c.escape));
        for (std::size_t n = 0; n < inside; ++n) {
            EXPECT_EQ(frame->series[n], run[n]) << c.name << ", n = " << n;
        }
        if (static_cast<int>(c.shown) > c.escape) {
            const double before = frame->series[inside - 1];
            // The grouping matters: floating-point products depend on their order, and another one
            // could differ in the last bit and fail this exact comparison.
            EXPECT_EQ(frame->series[inside], (before * c.r) * (1 - before)) << c.name;
            EXPECT_GT(frame->series[inside], 1) << c.name;
        }
        EXPECT_TRUE(frame->density.empty()) << c.name;
    }
}

TEST(ExplorerModel, CurveAndCountsFollowTheRequest) {
    ExplorerRequest request;
    request.state = {4, 0.9, 2, 100};
    request.curveSamples = 5;
    request.bins = 7;
    const auto frame = ComputeExplorerFrame(request);
    ASSERT_TRUE(frame);
    // f²(x) at r = 4 for x = 0, 1/4, 1/2, 3/4, 1.
    EXPECT_EQ(frame->curve, (std::vector<double>{0, 0.75, 0, 0.75, 0}));
    EXPECT_EQ(frame->density.size(), 7u);

    request.curveSamples = 1 << 30;
    request.bins = -4;
    request.state.n = 5;
    const auto clamped = ComputeExplorerFrame(request);
    ASSERT_TRUE(clamped);
    // Too many samples are cut to the maximum, -4 bins become 1, and n = 5 is raised to 10, which
    // with x(0) makes 11 values.
    EXPECT_EQ(clamped->curve.size(), static_cast<std::size_t>(kExplorerMaxCurveSamples));
    EXPECT_EQ(clamped->density.size(), 1u);
    EXPECT_EQ(clamped->series.size(), 11u);
}

// A request is computed within the limits; a value that is not finite takes
// the default state's, so no NaN reaches the series, the bins or the readings.
TEST(ExplorerModel, ARequestOutsideTheLimitsIsComputedWithinThem) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    const ExplorerState defaults;
    struct Row {
        const char* name;
        ExplorerState asked;
        ExplorerState computed;
    };
    const Row rows[] = {
        {"r NaN: the default r", {kNaN, 0.5, 2, 50}, {defaults.r, 0.5, 2, 50}},
        {"r infinite: the default r", {-kInfinity, 0.5, 2, 50}, {defaults.r, 0.5, 2, 50}},
        {"x0 NaN: the default x0", {3.2, kNaN, 1, 50}, {3.2, defaults.x0, 1, 50}},
        {"beyond every limit: the limits", {7, -1, 12, 1 << 30}, {5, 0, 8, kExplorerMaxN}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ExplorerRequest request;
        request.state = row.asked;
        const auto frame = ComputeExplorerFrame(request);
        ASSERT_TRUE(frame);
        // The frame carries the state it was computed for, not the one asked, so a reader of the
        // frame sees the limits applied.
        EXPECT_EQ(frame->request.state, row.computed);
        EXPECT_EQ(frame->series[0], row.computed.x0);
    }
}

TEST(ExplorerModel, AStopRequestGivesNothing) {
    compat::stop_source stop;
    // Stopped before the call, so the result does not depend on timing.
    stop.request_stop();
    EXPECT_FALSE(ComputeExplorerFrame(ExplorerRequest{}, stop.get_token()));
}

}  // namespace
}  // namespace tarvel
