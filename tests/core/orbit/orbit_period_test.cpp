/*
 * Checks how a period is read from an orbit's values. The table runs DetectOrbitPeriod over
 * synthetic sequences from Cycle and CycleOfLength, where 0 means that no period was found. A
 * second test reads interleaved columns through the stride. The last goes through
 * TraceOrbitColumns, so that the periods come from iterated orbits instead of made-up ones.
 */
#include "orbit_period.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "orbit_diagram.h"

namespace tarvel {
namespace {

// `count` values cycling through `cycle`, each moved by up to `noise` in a
// pattern that never repeats.
std::vector<double> Cycle(const std::vector<double>& cycle, int count, double noise = 0) {
    std::vector<double> values;
    for (int i = 0; i < count; ++i) {
        // 0.37 * i is already a double, so the square cannot overflow int.
        const double wobble = std::sin(0.37 * i * i);
        values.push_back(cycle[i % cycle.size()] + noise * wobble);
    }
    return values;
}

std::vector<double> CycleOfLength(int period) {
    std::vector<double> cycle;
    for (int i = 0; i < period; ++i) {
        // The values are distinct and 0.8 / period apart, so no shorter period fits. Period 4
        // gives 0.1, 0.3, 0.5, 0.7.
        cycle.push_back(0.1 + 0.8 * i / period);
    }
    return cycle;
}

TEST(DetectOrbitPeriod, Table) {
    struct Case {
        std::string name;
        std::vector<double> values;
        int expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Case> cases = {
        {"fixed point", Cycle({0.6}, 1000), 1},
        {"2-cycle", Cycle({0.51, 0.8}, 1000), 2},
        {"3-cycle with rounding noise", Cycle({0.16, 0.51, 0.95}, 1000, 1e-13), 3},
        {"4-cycle read as 4, not 2", Cycle({0.38, 0.83, 0.5, 0.87}, 1000), 4},
        {"longest period", Cycle(CycleOfLength(kOrbitMaxPeriod), 1000), kOrbitMaxPeriod},
        {"longer than the longest", Cycle(CycleOfLength(kOrbitMaxPeriod + 1), 1000), 0},
        {"noise above the tolerance", Cycle({0.6}, 1000, 1e-6), 0},
        {"only the last window counts",
         [] {
             auto v = Cycle({0.3, 0.9}, 1000);
             // The last value before the window, so the 2-cycle inside stays whole.
             v[1000 - kOrbitPeriodWindow - 1] = 0.5;
             return v;
         }(),
         2},
        {"disturbed inside the window",
         [] {
             auto v = Cycle({0.3, 0.9}, 1000);
             // The fourth value of the window, which breaks the repetition.
             v[1000 - kOrbitPeriodWindow + 3] = 0.5;
             return v;
         }(),
         0},
        {"NaN", Cycle({nan}, 1000), 0},
        {"too few values for period 2", Cycle({0.2, 0.7}, 3), 0},
        {"two equal values", Cycle({0.2}, 2), 1},
        {"one value", Cycle({0.2}, 1), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DetectOrbitPeriod(c.values.data(), static_cast<int>(c.values.size())), c.expected)
            << c.name;
    }
}

TEST(DetectOrbitPeriod, ReadsEveryStrideThValue) {
    // Two interleaved columns: a 3-cycle and a fixed point.
    std::vector<double> values;
    for (int i = 0; i < 300; ++i) {
        values.push_back(0.2 + 0.3 * (i % 3));
        values.push_back(0.7);
    }
    // 300 counts the values read, not the buffer's 600. Starting at data() + 1, the last read is
    // index 1 + 2 * 299 = 599, the final element.
    EXPECT_EQ(DetectOrbitPeriod(values.data(), 300, 2), 3);
    EXPECT_EQ(DetectOrbitPeriod(values.data() + 1, 300, 2), 1);
    EXPECT_EQ(DetectOrbitPeriod(values.data(), 300, 0), 0);
}

// The period the diagram reads from each column's last values.
TEST(OrbitColumns, PeriodsOfTheCascadeAndItsWindow) {
    const struct {
        double r;
        int period;
    } cases[] = {{2.8, 1}, {3.2, 2}, {3.5, 4}, {3.56, 8}, {3.83, 3}, {3.9, 0}, {4.5, 0}};
    std::vector<double> r;
    for (const auto& c : cases) {
        r.push_back(c.r);
    }
    // The period found must not depend on the starting value.
    for (double x0 : {0.9, 0.3}) {
        const auto traces = TraceOrbitColumns(r, x0, 1000, 1000);
        for (std::size_t i = 0; i < r.size(); ++i) {
            EXPECT_EQ(traces[i].period, cases[i].period) << "r " << r[i] << " x0 " << x0;
        }
    }
}

}  // namespace
}  // namespace tarvel
