#include "orbit_diagram.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <future>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "logistic_map.h"
#include "orbit_binning.h"
#include "orbit_lanes.h"
#include "orbit_lyapunov.h"

namespace tarvel {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The values IterateLogisticMap stores after the transient.
std::vector<double> ReferencePlotted(double r, double x0, int transient, int plotted) {
    std::vector<double> values(static_cast<std::size_t>(transient + plotted));
    IterateLogisticMap(x0, r, transient + plotted, values.data());
    return {values.begin() + transient, values.end()};
}

// The index of the first value that differs in its bits, or -1.
int FirstBitDifference(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size()) {
        return 0;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::bit_cast<std::uint64_t>(a[i]) != std::bit_cast<std::uint64_t>(b[i])) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

struct LaneSet {
    std::string name;
    std::vector<double> r;
};

// Each set runs as one block of lanes, so each takes one of the lanes' loops.
const std::vector<LaneSet> kLaneSets = {
    {"r up to 4: the unclamped loop",
     {1e-300, 0.3, 0.999, 1, 2, 2.5, 2.9999, 3, 3.2, 3.449, 3.5, 3.56, 3.5699456, 3.7, 3.83, 3.9,
      3.99999999, 4}},
    {"some r above 4: the loop clamping above",
     {0.5, 2.8, 3.83, 3.9, 4, 4.0000001, 4.2, 4.5, 4.99, std::nextafter(5.0, 0.0), 5}},
};

TEST(OrbitLanes, PlottedValuesAreIterateLogisticMapsBitForBit) {
    const double starts[] = {0.9,  0.5,  0.1234567, 0.0,    1.0,
                             -0.0, -0.5, 1.5,       1e-300, std::numeric_limits<double>::infinity(),
                             kNaN};
    for (const LaneSet& set : kLaneSets) {
        for (double x0 : starts) {
            // 1000 + 1000 as the window uses them, and counts that leave
            // partial slices and chunks.
            for (auto [transient, plotted] : {std::pair{1000, 1000}, {0, 5}, {2049, 129}}) {
                const auto traces = TraceOrbitColumns(set.r, x0, transient, plotted);
                ASSERT_EQ(traces.size(), set.r.size());
                for (std::size_t i = 0; i < set.r.size(); ++i) {
                    EXPECT_EQ(
                        FirstBitDifference(traces[i].values,
                                           ReferencePlotted(set.r[i], x0, transient, plotted)),
                        -1)
                        << set.name << ": r " << set.r[i] << " x0 " << x0 << " transient "
                        << transient << " plotted " << plotted;
                }
            }
        }
    }
}

TEST(OrbitLanes, LanesAreIndependentOfTheirNeighbours) {
    // The same r in lane 0 beside lanes of r > 4 (clamped loop) and of r <= 4
    // (unclamped loop) gives the same bits.
    OrbitLanes calm;
    OrbitLanes wild;
    for (int lane = 0; lane < kOrbitLanes; ++lane) {
        calm.r[lane] = 3.9;
        wild.r[lane] = 4.9;
    }
    StartOrbitLanes(calm, 0.3);
    StartOrbitLanes(wild, 0.3);
    std::vector<double> a(100 * kOrbitLanes);
    std::vector<double> b(100 * kOrbitLanes);
    RecordOrbitLanes(calm, 100, a.data());
    RecordOrbitLanes(wild, 0, b.data());
    wild.r[0] = 3.9;
    wild.x[0] = 0.3;
    RecordOrbitLanes(wild, 100, b.data());
    for (int step = 0; step < 100; ++step) {
        ASSERT_EQ(a[step * kOrbitLanes], b[step * kOrbitLanes]) << "step " << step;
    }
}

TEST(OrbitColumns, PeriodsOfTheCascadeAndItsWindow) {
    const struct {
        double r;
        int period;
    } cases[] = {{2.8, 1}, {3.2, 2}, {3.5, 4}, {3.56, 8}, {3.83, 3}, {3.9, 0}, {4.5, 1}};
    std::vector<double> r;
    for (const auto& c : cases) {
        r.push_back(c.r);
    }
    for (double x0 : {0.9, 0.3}) {
        const auto traces = TraceOrbitColumns(r, x0, 1000, 1000);
        for (std::size_t i = 0; i < r.size(); ++i) {
            EXPECT_EQ(traces[i].period, cases[i].period) << "r " << r[i] << " x0 " << x0;
        }
    }
}

TEST(OrbitColumns, LyapunovExponentsAgainstClosedForms) {
    const struct {
        std::string name;
        double r;
        int plotted;
        double expected;
        double tolerance;
    } cases[] = {
        // Settled cycles: the average is exact up to rounding.
        {"fixed point ln|2 - r|", 2.5, 1000, std::log(0.5), 1e-12},
        {"fixed point ln|2 - r|", 1.5, 1000, std::log(0.5), 1e-12},
        {"2-cycle ln|4 + 2r - r^2| / 2", 3.2, 1000, std::log(4 + 2 * 3.2 - 3.2 * 3.2) / 2, 1e-12},
        // Chaos: the average of ln|4 (1 - 2x)| over N values strays from ln 2
        // like 1 / sqrt(N) (the terms' spread is about 0.9), about 1e-3 at
        // 2^20 values; the start is fixed, so the result is too.
        {"r = 4 gives ln 2", 4.0, 1 << 20, std::log(2.0), 5e-3},
    };
    for (const auto& c : cases) {
        const double r[] = {c.r};
        const auto traces = TraceOrbitColumns(r, 0.3, 1000, c.plotted);
        EXPECT_NEAR(traces[0].lyapunov, c.expected, c.tolerance) << c.name << ", r " << c.r;
    }
}

TEST(OrbitColumns, LyapunovExponentMatchesALogarithmPerValue) {
    std::vector<double> r = {0.3, 1,    2.9, 3.3,  3.5, 3.57, 3.6,  3.7,
                             3.8, 3.83, 3.9, 3.99, 4,   4.2,  4.99, 1e-200};
    const auto traces = TraceOrbitColumns(r, 0.9, 300, 3000);
    for (std::size_t i = 0; i < r.size(); ++i) {
        double sum = 0;
        for (double x : traces[i].values) {
            sum += std::log(std::abs(r[i] * (1 - 2 * x)));
        }
        const double expected = sum / static_cast<double>(traces[i].values.size());
        EXPECT_NEAR(traces[i].lyapunov, expected, 1e-11 * std::max(1.0, std::abs(expected)))
            << "r " << r[i];
    }
}

TEST(OrbitColumns, LyapunovExponentOfZeroFactorsAndStuckOrbits) {
    const auto at = [](double r, double x0) {
        const double rs[] = {r};
        return TraceOrbitColumns(rs, x0, 1000, 1000)[0].lyapunov;
    };
    // At r = 2, x = 0.5 is a fixed point where r (1 - 2x) is 0. From 0.3 the
    // doubles settle one ulp below it instead, on 0.5 - 2^-54 (1 - x rounds
    // back to 0.5 there), where each factor is 2^-52.
    EXPECT_EQ(at(2.0, 0.5), -std::numeric_limits<double>::infinity());
    EXPECT_NEAR(at(2.0, 0.3), -52 * std::log(2.0), 1e-9);
    // Stuck at 0 (from 0, from 1, or by r < 1): every factor is r.
    EXPECT_NEAR(at(3.7, 0.0), std::log(3.7), 1e-12);
    EXPECT_NEAR(at(3.7, 1.0), std::log(3.7), 1e-12);
    EXPECT_NEAR(at(0.5, 0.9), std::log(0.5), 1e-12);
    // Tiny factors are carried exactly down to the smallest normal double;
    // below it they vanish from the product: -infinity too.
    EXPECT_NEAR(at(1e-300, 0.9), std::log(1e-300), 1e-9);
    EXPECT_EQ(at(1e-310, 0.9), -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(at(3.7, kNaN)));
}

// A fixed spread of values in [0, 1].
double SpreadValue(int i) {
    return static_cast<double>((i * 7919 + 13) % 10007) / 10006.0;
}

// Lambda with the product split after every factor by frexp, a mantissa in
// [1, 2) carried on; -infinity once a product is not a normal double.
double FactorByFactorLyapunov(double r, const std::vector<double>& values) {
    double mantissa = 1;
    std::int64_t powersOfTwo = 0;
    bool vanished = false;
    for (double x : values) {
        const double product = mantissa * std::abs(r * (1 - 2 * x));
        vanished = vanished || !(product >= std::numeric_limits<double>::min());
        int exponent = 0;
        mantissa = 2 * std::frexp(product, &exponent);
        powersOfTwo += exponent - 1;
    }
    if (vanished) {
        return -std::numeric_limits<double>::infinity();
    }
    return (static_cast<double>(powersOfTwo) * std::log(2.0) + std::log(mantissa)) /
           static_cast<double>(values.size());
}

TEST(OrbitLyapunov, EqualsTheFactorByFactorProductBitForBit) {
    // Each set fills a block of lanes; lanes past its list repeat a spread of
    // ordinary r. Values are spread over [0, 1], with a lane's own extras.
    const struct {
        std::string name;
        std::vector<double> r;
        std::vector<double> extraValues;  // replace lane 1's first values
    } cases[] = {
        {"ordinary r", {2.5, 3.2, 3.57, 3.9, 4, 5, -3, 0.25}, {}},
        {"one tiny r: its runs of products underflow, its factors do not", {3, 3, 1e-30}, {}},
        {"r so small that single factors fall below the normal doubles", {1e-300, 1e-308}, {}},
        {"r above 5", {7, 1e10, 1e300, 3}, {}},
        {"a zero factor", {0, 3.5}, {0.5}},
        {"factors near zero", {3.9, 2}, {0.5 - 0x1p-54, 0.5 + 0x1p-53, 0.5 - 0x1p-53, 0.5}},
        {"values at the ends", {3.9, 4.5}, {0, 1, 1, 0, -0.0, 1}},
    };
    // Single values, counts around powers of two, the diagram's chunks with a
    // partial one.
    const std::vector<std::vector<int>> chunkings = {{1},  {15}, {16},      {17},   {63},
                                                     {64}, {65}, {100, 37}, {1000}, {128, 128, 5}};
    for (const auto& c : cases) {
        for (const auto& chunks : chunkings) {
            const int steps = std::accumulate(chunks.begin(), chunks.end(), 0);
            double r[kOrbitLanes];
            std::vector<std::vector<double>> laneValues(kOrbitLanes);
            std::vector<double> values(static_cast<std::size_t>(steps) * kOrbitLanes);
            for (int lane = 0; lane < kOrbitLanes; ++lane) {
                r[lane] = lane < static_cast<int>(c.r.size()) ? c.r[lane] : 2.9 + lane / 32.0;
                for (int step = 0; step < steps; ++step) {
                    const bool extra = lane == 1 && step < static_cast<int>(c.extraValues.size());
                    const double x = extra ? c.extraValues[step] : SpreadValue(step + 31 * lane);
                    values[step * kOrbitLanes + lane] = x;
                    laneValues[lane].push_back(x);
                }
            }
            OrbitLyapunov lyapunov;
            int done = 0;
            for (int chunk : chunks) {
                lyapunov.Add(r, values.data() + done * kOrbitLanes, chunk);
                done += chunk;
            }
            for (int lane = 0; lane < kOrbitLanes; ++lane) {
                const double expected = FactorByFactorLyapunov(r[lane], laneValues[lane]);
                EXPECT_EQ(std::bit_cast<std::uint64_t>(lyapunov.Exponent(lane)),
                          std::bit_cast<std::uint64_t>(expected))
                    << c.name << ": lane " << lane << ", r " << r[lane] << ", " << steps
                    << " steps: " << lyapunov.Exponent(lane) << " instead of " << expected;
            }
        }
    }
}

// Values on and beside every edge the binning tells apart, for a view and
// height: the view's ends, row boundaries and their neighbours, values outside
// the view and [0, 1], signed zeros, infinities and NaN.
std::vector<double> EdgeValues(const OrbitView& view, int height) {
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> values = {0.0, -0.0, 1.0, 0.5, -1e-300, 1e300, inf, -inf, kNaN, -kNaN};
    const OrbitRowMap map(view, height);
    const int rows[] = {0, 1, height / 3, height / 2, height - 1, height};
    for (int row : rows) {
        const double edge = view.xMax - row / map.scale;
        double below = edge;
        double above = edge;
        values.push_back(edge);
        for (int ulps = 0; ulps < 3; ++ulps) {
            below = std::nextafter(below, -inf);
            above = std::nextafter(above, inf);
            values.push_back(below);
            values.push_back(above);
        }
    }
    for (int i = 0; i < 40; ++i) {
        values.push_back(view.xMin + (view.xMax - view.xMin) * SpreadValue(i));
    }
    return values;
}

TEST(OrbitBinner, CountsWhatRowGivesForEveryValue) {
    const struct {
        std::string name;
        OrbitView view;
        int height;
    } cases[] = {
        {"default view", kDefaultOrbitView, 700},
        {"zoomed, values on both sides", {2.9, 4.3, 0.1, 0.95}, 53},
        {"one row", {0, 5, 0.25, 0.75}, 1},
        {"deep zoom", {3.5, 3.6, 0.3, 0.3 + 1e-12}, 7},
        {"the precision limit", ClampOrbitView({3.7, 3.7, 0.5, 0.5}, 10, 700), 700},
    };
    for (const auto& c : cases) {
        const std::vector<double> edges = EdgeValues(c.view, c.height);
        const OrbitRowMap map(c.view, c.height);
        OrbitBinner binner(c.view, c.height);
        // Blocks of all lanes and of a few, one after the other through one
        // binner; each lane sees every edge value, at different steps.
        for (int lanes : {kOrbitLanes, 5, 1}) {
            // Steps around the binner's passes, in more than one chunk.
            const int chunks[] = {1, 31, 33, 128};
            const int steps = 193;
            std::vector<double> values(static_cast<std::size_t>(steps) * kOrbitLanes);
            for (int step = 0; step < steps; ++step) {
                for (int lane = 0; lane < kOrbitLanes; ++lane) {
                    values[step * kOrbitLanes + lane] =
                        edges[(step * (lanes + 1) + 7 * lane) % edges.size()];
                }
            }
            // One column more than the lanes': it must stay as it was.
            const std::uint32_t untouched = 0xdeadbeef;
            std::vector<std::uint32_t> expected(static_cast<std::size_t>(lanes + 1) * c.height, 0);
            std::fill(expected.end() - c.height, expected.end(), untouched);
            for (int step = 0; step < steps; ++step) {
                for (int lane = 0; lane < lanes; ++lane) {
                    const int row = map.Row(values[step * kOrbitLanes + lane]);
                    if (row >= 0) {
                        ++expected[static_cast<std::size_t>(lane) * c.height + row];
                    }
                }
            }
            std::vector<std::uint32_t> counts(expected.size(), 0);
            std::fill(counts.end() - c.height, counts.end(), untouched);
            binner.Start(counts.data(), lanes);
            int done = 0;
            for (int chunk : chunks) {
                binner.Add(values.data() + done * kOrbitLanes, chunk);
                done += chunk;
            }
            binner.Finish();
            EXPECT_EQ(counts, expected) << c.name << ", " << lanes << " lanes";
        }
    }
}

// The diagram's counts are the plotted values of IterateLogisticMap for each
// column's r, binned by OrbitRowOf.
class OrbitDiagramCounts : public testing::TestWithParam<int> {};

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
    ASSERT_EQ(diagram->counts.size(), std::size_t{69} * 53);
    for (int column = 0; column < request.width; ++column) {
        const double r = OrbitColumnR(request.view, request.width, column);
        std::vector<std::uint32_t> expected(request.height);
        const auto values = ReferencePlotted(r, request.x0, request.transient, request.plotted);
        for (double x : values) {
            const int row = OrbitRowOf(request.view, request.height, x);
            if (row >= 0) {
                ++expected[row];
            }
        }
        std::vector<std::uint32_t> actual(request.height);
        for (int row = 0; row < request.height; ++row) {
            actual[row] = diagram->Count(column, row);
        }
        ASSERT_EQ(actual, expected) << "column " << column << ", r " << r;
        const double rs[] = {r};
        const auto trace = TraceOrbitColumns(rs, request.x0, request.transient, request.plotted);
        EXPECT_EQ(diagram->lyapunov[column], trace[0].lyapunov) << "column " << column;
        EXPECT_EQ(diagram->period[column], trace[0].period) << "column " << column;
    }
}

INSTANTIATE_TEST_SUITE_P(Threads, OrbitDiagramCounts, testing::Values(1, 2, 5));

TEST(OrbitDiagram, OddRequestsGiveConsistentDiagrams) {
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
        OrbitRequest request{c.view, c.width, c.height, c.x0, 200, 150};
        const auto diagram = ComputeOrbitDiagram(request);
        ASSERT_TRUE(diagram.has_value()) << c.name;
        ASSERT_EQ(diagram->lyapunov.size(), std::size_t(c.width)) << c.name;
        ASSERT_EQ(diagram->period.size(), std::size_t(c.width)) << c.name;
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
    EXPECT_TRUE(TraceOrbitColumns(std::vector<double>{3.0}, 0.5, -1, 10).empty());
}

TEST(OrbitDiagram, StopRequestedGivesNothing) {
    const OrbitRequest request{kDefaultOrbitView, 1200, 700, 0.9, 1000, 1000};
    std::stop_source before;
    before.request_stop();
    EXPECT_FALSE(ComputeOrbitDiagram(request, before.get_token()).has_value());

    // A computation of hours, stopped while it runs, ends with nothing (and
    // ends at all only because the threads look at the token).
    const OrbitRequest endless{kDefaultOrbitView,  2000, 700, 0.9, kOrbitMaxIterations,
                               kOrbitMaxIterations};
    std::stop_source during;
    auto result = std::async(std::launch::async, [&endless, token = during.get_token()] {
        return ComputeOrbitDiagram(endless, token, 2);
    });
    during.request_stop();
    EXPECT_FALSE(result.get().has_value());
}

}  // namespace
}  // namespace tarvel
