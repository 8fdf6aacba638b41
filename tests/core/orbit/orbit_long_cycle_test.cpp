// A stable cycle longer than kOrbitMaxPeriod is told apart from an orbit that
// has not settled: the first gets its period, the second none (with lambda
// < 0, which the window reads as "not settled").
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "orbit_diagram.h"
#include "orbit_period.h"

namespace tarvel {
namespace {

// `count` values cycling through `period` distinct values, each moved by
// `noise` times a wobble that never repeats.
std::vector<double> Cycle(int period, int count, double noise = 0) {
    std::vector<double> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(0.1 + 0.8 * (i % period) / period + noise * std::sin(0.37 * i * i));
    }
    return values;
}

TEST(DetectLongOrbitCycle, Table) {
    const struct {
        std::string name;
        std::vector<double> values;
        int expected;
    } cases[] = {
        {"65, seen twice", Cycle(65, 130), 65},
        {"96 in the period-3 cascade's way", Cycle(96, 1000), 96},
        {"96 with rounding noise", Cycle(96, 1000, 1e-12), 96},
        {"512, the longest, in 1024 values", Cycle(512, 1024), 512},
        {"512 in one value too few", Cycle(512, 1023), 0},
        {"513 is longer than the longest", Cycle(513, 1026), 0},
        {"noise above the tolerance: not settled", Cycle(96, 1000, 1e-7), 0},
        {"NaN never repeats", std::vector<double>(300, std::numeric_limits<double>::quiet_NaN()),
         0},
        {"empty", {}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DetectLongOrbitCycle(c.values.data(), static_cast<int>(c.values.size())),
                  c.expected)
            << c.name;
    }
}

TEST(OrbitColumnPeriod, LongCyclesApartFromUnsettledOrbits) {
    // From x(0) = 0.3; the periods and signs are those a plain loop over the
    // same doubles finds.
    const struct {
        std::string name;
        double r;
        int transient;
        int plotted;
        int period;
        bool lambdaBelow0;
    } cases[] = {
        {"the 4-cycle", 3.5, 1000, 1000, 4, true},
        {"a 128-cycle of the cascade", 3.56991, 1000, 1000, 128, true},
        {"... seen in 1024 of 5000 values", 3.56991, 1000, 5000, 128, true},
        {"... not yet settled after 1300 steps", 3.56991, 1000, 300, 0, true},
        {"a 144-cycle past the period-3 window", 3.8496391, 1000, 1000, 144, true},
        {"... in its 288 values", 3.8496391, 1000, 288, 144, true},
        {"... not seen twice in 287", 3.8496391, 1000, 287, 0, true},
        {"not settled below the first doubling", 2.9999, 1000, 1000, 0, true},
        {"not settled at the cascade's end", 3.5699, 1000, 1000, 0, true},
        {"chaos", 3.9, 1000, 1000, 0, false},
    };
    for (const auto& c : cases) {
        const double r[] = {c.r};
        const auto traces = TraceOrbitColumns(r, 0.3, c.transient, c.plotted);
        ASSERT_EQ(traces.size(), 1u) << c.name;
        EXPECT_EQ(traces[0].period, c.period) << c.name;
        EXPECT_EQ(traces[0].lyapunov < 0, c.lambdaBelow0) << c.name;
    }
}

TEST(OrbitColumnPeriod, DiagramColumnsReadLongCyclesToo) {
    // A narrow view inside the 128-cycle's interval: every column but two,
    // which have not settled, reads 128 (as a plain loop finds).
    const OrbitRequest request{{3.569905, 3.569915, 0, 1}, 40, 20, 0.3, 1000, 1000};
    const auto diagram = ComputeOrbitDiagram(request, {}, 2);
    ASSERT_TRUE(diagram.has_value());
    for (int column = 0; column < request.width; ++column) {
        const int expected = column == 30 || column == 31 ? 0 : 128;
        EXPECT_EQ(diagram->period[column], expected) << "column " << column;
        EXPECT_LT(diagram->lyapunov[column], 0) << "column " << column;
    }
}

}  // namespace
}  // namespace tarvel
