/*
 * Checks the orbit diagram against a plainly computed reference, then at the edges of what it
 * accepts. Counts are rebuilt column by column from the reference sequence, while the Lyapunov
 * value, period and escape are compared with a separate trace of the same r. The other tests take
 * extreme sizes and starts, orbits that stay at 0 or are NaN, invalid requests, and stops before
 * and during the work. A refused or stopped computation gives an empty optional, so the tests
 * assert a value before reading a diagram.
 */
#include "orbit_diagram.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <future>
#include <numeric>
#include <string>
#include <vector>

#include "orbit_binning.h"
#include "orbit_lanes.h"
#include "orbit_test_support.h"
#include "std_compat.h"

namespace tarvel {
namespace {

// The diagram's counts are the plotted values of IterateLogisticMap for each
// column's r, binned by OrbitRowOf.
class OrbitDiagramCounts : public testing::TestWithParam<int> {};

// The parameter is the number of threads. The expected values do not depend on it, so each thread
// count must give the same diagram.
TEST_P(OrbitDiagramCounts, EveryColumnBinsTheReferenceSequence) {
    OrbitRequest request;
    request.view = {2.9, 4.3, 0.1, 0.95};  // values above and below the view, r > 4
    request.width = 2 * kOrbitLanes + 5;   // a partial last block
    request.height = 53;
    request.x0 = 0.3;
    request.transient = 700;
    request.plotted = 333;
    const auto diagram = ComputeOrbitDiagram(request, {}, GetParam());
    ASSERT_TRUE(diagram.has_value());
    // 69 is the width 2 * kOrbitLanes + 5 with 32 lanes; another lane count needs another number
    // here.
    ASSERT_EQ(diagram->counts.size(), std::size_t{69} * 53);
    for (int column = 0; column < request.width; ++column) {
        const double r = OrbitColumnR(request.view, request.width, column);
        std::vector<std::uint32_t> expected(request.height);
        const auto values = ReferencePlotted(r, request.x0, request.transient, request.plotted);
        for (double x : values) {
            const int row = OrbitRowOf(request.view, request.height, x);
            // A negative row means the value lies outside the view. It is not counted, so a column
            // may hold fewer than 333 values.
            if (row >= 0) {
                ++expected[row];
            }
        }
        std::vector<std::uint32_t> actual(request.height);
        for (int row = 0; row < request.height; ++row) {
            actual[row] = diagram->Count(column, row);
        }
        ASSERT_EQ(actual, expected) << "column " << column << ", r " << r;
        // The trace gets this one r alone, while the diagram computes it in a block with its
        // neighbours; the results must not depend on that.
        const double rs[] = {r};
        const auto trace = TraceOrbitColumns(rs, request.x0, request.transient, request.plotted);
        // Compared as bits: as doubles, two NaNs would count as different and 0.0 and -0.0 as
        // equal.
        EXPECT_EQ(compat::bit_cast<std::uint64_t>(diagram->lyapunov[column]),
                  compat::bit_cast<std::uint64_t>(trace[0].lyapunov))
            << "column " << column;
        EXPECT_EQ(diagram->period[column], trace[0].period) << "column " << column;
        EXPECT_EQ(diagram->escape[column], trace[0].escape) << "column " << column;
    }
}

// The 69 columns make two full blocks and a partial one, so 5 threads are more than there are
// blocks.
INSTANTIATE_TEST_SUITE_P(Threads, OrbitDiagramCounts, testing::Values(1, 2, 5));

TEST(OrbitDiagram, OddRequestsGiveConsistentDiagrams) {
    // A view without width or height is refused, so it is first clamped to one that can be drawn,
    // for the same 1200 x 700 pixels as its case below.
    const OrbitView limit = ClampOrbitView({3.7, 3.7, 0.5, 0.5}, 1200, 700);
    const struct {
        std::string name;
        OrbitView view;
        int width;
        int height;
        double x0;
    } cases[] = {
        {"1 x 1", kDefaultOrbitView, 1, 1, 0.9},
        {"10000 wide", kDefaultOrbitView, 10000, 1, 0.9},
        {"10000 high", kDefaultOrbitView, 1, 10000, 0.9},
        {"x0 = 0", kDefaultOrbitView, 40, 30, 0.0},
        {"x0 = 1", kDefaultOrbitView, 40, 30, 1.0},
        {"x0 outside [0, 1]", kDefaultOrbitView, 40, 30, -7.0},
        {"r near 0", {0, 1e-12, 0, 1}, 40, 30, 0.9},
        {"r near 5", {5 - 1e-12, 5, 0, 1}, 40, 30, 0.9},
        {"whole domain", {0, 5, 0, 1}, 333, 30, 0.9},
        {"precision limit", limit, 1200, 700, 0.9},
    };
    for (const auto& c : cases) {
        // 200 values are skipped and 150 plotted; the column totals below rely on the 150.
        OrbitRequest request{c.view, c.width, c.height, c.x0, 200, 150};
        const auto diagram = ComputeOrbitDiagram(request);
        ASSERT_TRUE(diagram.has_value()) << c.name;
        ASSERT_EQ(diagram->lyapunov.size(), std::size_t(c.width)) << c.name;
        ASSERT_EQ(diagram->period.size(), std::size_t(c.width)) << c.name;
        // A view of only part of [0, 1] can miss values, so its totals are not fixed and only the
        // sizes are checked.
        if (c.view.xMin == 0 && c.view.xMax == 1) {
            // Every value lies in [0, 1], so every column counts them all.
            for (int column = 0; column < c.width; ++column) {
                std::uint64_t total = 0;
                for (int row = 0; row < c.height; ++row) {
                    total += diagram->Count(column, row);
                }
                ASSERT_EQ(total, 150u) << c.name << ", column " << column;
            }
        }
    }
}

// 0 maps to 0, and 1 maps to r * 1 * 0 = 0, for every r. After the 10 skipped steps all 100
// plotted values are 0; rows count downward from the top, so they land in row 29 of 30, with
// period 1.
TEST(OrbitDiagram, StuckOrbitsFillTheBottomRow) {
    for (double x0 : {0.0, 1.0}) {
        const auto diagram = ComputeOrbitDiagram({kDefaultOrbitView, 40, 30, x0, 10, 100});
        ASSERT_TRUE(diagram.has_value());
        for (int column = 0; column < 40; ++column) {
            EXPECT_EQ(diagram->Count(column, 29), 100u) << "x0 " << x0 << " column " << column;
            EXPECT_EQ(diagram->period[column], 1);
        }
    }
}

// NaN stays NaN at every step and belongs to no row, so all counts stay 0; the period is then 0.
TEST(OrbitDiagram, NaNStartPlotsNothing) {
    const auto diagram = ComputeOrbitDiagram({kDefaultOrbitView, 40, 30, kNaN, 10, 100});
    ASSERT_TRUE(diagram.has_value());
    EXPECT_EQ(std::accumulate(diagram->counts.begin(), diagram->counts.end(), std::uint64_t{0}),
              0u);
    for (int column = 0; column < 40; ++column) {
        EXPECT_TRUE(std::isnan(diagram->lyapunov[column]));
        EXPECT_EQ(diagram->period[column], 0);
    }
}

TEST(OrbitDiagram, InvalidRequestsGiveNothing) {
    const OrbitRequest good{kDefaultOrbitView, 40, 30, 0.9, 10, 10};
    ASSERT_TRUE(ComputeOrbitDiagram(good).has_value());
    // Copies the good request and changes one thing in it, so a refusal can only come from that
    // change. The good request itself is asserted to work first.
    const auto with = [&good](auto change) {
        OrbitRequest request = good;
        change(request);
        return request;
    };
    const struct {
        std::string name;
        OrbitRequest request;
    } cases[] = {
        {"zero-width view", with([](OrbitRequest& q) {
             q.view = {3, 3, 0, 1};
         })},
        {"zero-height view", with([](OrbitRequest& q) {
             q.view = {2, 3, 0.5, 0.5};
         })},
        {"NaN view", with([](OrbitRequest& q) { q.view.rMax = kNaN; })},
        {"r past 5", with([](OrbitRequest& q) { q.view.rMax = 5.5; })},
        {"x below 0", with([](OrbitRequest& q) { q.view.xMin = -0.1; })},
        {"width 0", with([](OrbitRequest& q) { q.width = 0; })},
        {"height -3", with([](OrbitRequest& q) { q.height = -3; })},
        {"too wide", with([](OrbitRequest& q) { q.width = kOrbitMaxPixels + 1; })},
        {"no plotted values", with([](OrbitRequest& q) { q.plotted = 0; })},
        {"negative transient", with([](OrbitRequest& q) { q.transient = -1; })},
        {"too many iterations", with([](OrbitRequest& q) { q.plotted = kOrbitMaxIterations + 1; })},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(ComputeOrbitDiagram(c.request).has_value()) << c.name;
    }
    // The trace has no optional to leave empty: it answers a negative transient with an empty
    // vector.
    EXPECT_TRUE(TraceOrbitColumns(std::vector<double>{3.0}, 0.5, -1, 10).empty());
}

// An empty result alone could also follow some work; the count of 0 slices shows that none was
// begun.
TEST(OrbitDiagram, StopRequestedBeforeTheStartGivesNothing) {
    const OrbitRequest request{kDefaultOrbitView, 1200, 700, 0.9, 1000, 1000};
    compat::stop_source before;
    before.request_stop();
    WorkBegun begun(1);
    EXPECT_FALSE(ComputeOrbitDiagram(request, before.get_token(), 2, begun.Hook()).has_value());
    EXPECT_EQ(begun.Slices(), 0);
}

TEST(OrbitDiagram, StopRequestedWhileWorkingGivesNothing) {
    // Computations of hours, stopped once their threads have done a few slices
    // of work: they end with nothing, and end at all only because the threads
    // look at the token in both phases.
    const struct {
        std::string name;
        // With 0 skipped steps the work starts in the recording phase, so the second case stops
        // there and the first in the transient.
        int transient;
        int plotted;
    } cases[] = {
        {"in the transient", kOrbitMaxIterations, kOrbitMaxIterations},
        {"while recording", 0, kOrbitMaxIterations},
    };
    for (const auto& c : cases) {
        const OrbitRequest endless{kDefaultOrbitView, 2000, 700, 0.9, c.transient, c.plotted};
        WorkBegun begun(4);
        compat::stop_source during;
        // The async policy is needed: a deferred call would start only in get(), and the wait
        // before it would never end. The lambda uses the locals by reference, so they are declared
        // before result and outlive it.
        auto result = std::async(std::launch::async, [&endless, &begun, &during] {
            return ComputeOrbitDiagram(endless, during.get_token(), 2, begun.Hook());
        });
        // Stopping without this wait could come before the first slice, which is the case of the
        // test above.
        begun.Wait();
        during.request_stop();
        EXPECT_FALSE(result.get().has_value()) << c.name;
        // At least 4, not exactly: the threads may do more slices before they see the stop.
        EXPECT_GE(begun.Slices(), 4) << c.name;
    }
}

}  // namespace
}  // namespace tarvel
