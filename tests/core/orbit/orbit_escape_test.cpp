// Where the orbit leaves [0, 1]: the iteration clamps the value, and above
// r = 4 the orbit then sticks at 0. The engine names the step, and gives such
// a column neither a period nor a Lyapunov exponent.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "orbit_diagram.h"
#include "orbit_view.h"

namespace tarvel {
namespace {

TEST(OrbitEscape, StepAtWhichTheOrbitLeavesTheUnitInterval) {
    // The steps are those of a plain loop over the same doubles.
    const struct {
        std::string name;
        double r;
        double x0;
        int transient;
        int plotted;
        int escape;
    } cases[] = {
        {"r = 4.49 from 0.9: 0.9, 0.4041, then 1.0843...", 4.49, 0.9, 1000, 1000, 2},
        {"r = 5 from 0.5: 1.25 at once", 5, 0.5, 0, 10, 1},
        {"r = 4.001, in the transient", 4.001, 0.3, 1000, 1000, 39},
        {"r = 4.000001, in the plotted values, past a chunk", 4.000001, 0.3, 500, 1000, 834},
        {"r = 4.00001, in the last plotted chunk", 4.00001, 0.9, 3000, 1000, 3944},
        {"r = 4.0000001, many transient slices in", 4.0000001, 0.3, 20000, 100, 19390},
        {"x(0) above 1", 3.5, 1.5, 100, 100, 0},
        {"x(0) below 0", 3.5, -0.2, 100, 100, 0},
        {"negative r: below 0 at once", -1, 0.5, 10, 10, 1},
        {"r = 4 from 0.5 reaches 1 exactly, inside [0, 1]", 4, 0.5, 10, 100, -1},
        {"chaos at r = 3.9 stays inside", 3.9, 0.3, 1000, 1000, -1},
        {"x(0) = 1 stays inside", 4.5, 1, 10, 100, -1},
    };
    for (const auto& c : cases) {
        const double r[] = {c.r};
        const auto traces = TraceOrbitColumns(r, c.x0, c.transient, c.plotted);
        ASSERT_EQ(traces.size(), 1u) << c.name;
        EXPECT_EQ(traces[0].escape, c.escape) << c.name;
        if (c.escape >= 0) {
            EXPECT_TRUE(std::isnan(traces[0].lyapunov)) << c.name;
            EXPECT_EQ(traces[0].period, 0) << c.name;
        } else {
            EXPECT_FALSE(std::isnan(traces[0].lyapunov)) << c.name;
        }
    }
}

TEST(OrbitEscape, EachLaneOfABlockKeepsItsOwnStep) {
    // One block: with r above 4 it takes the loop clamping above; with a
    // negative r as well, the general loop.
    std::vector<double> r = {4.001, 4.000001, 3.9, 4.2, 5, 4.5};
    std::vector<int> escape = {39, 834, -1, 3, 1, 9};
    for (int round = 0; round < 2; ++round) {
        const auto traces = TraceOrbitColumns(r, 0.3, 500, 1000);
        ASSERT_EQ(traces.size(), r.size());
        for (std::size_t i = 0; i < r.size(); ++i) {
            EXPECT_EQ(traces[i].escape, escape[i]) << "r " << r[i] << ", round " << round;
        }
        r.push_back(-1);
        escape.push_back(1);
    }
}

// The first step whose x lies outside [0, 1], by a plain loop.
int EscapeStep(double r, double x, int steps) {
    for (int step = 0; step < steps; ++step) {
        if (x < 0 || x > 1) {
            return step;
        }
        x = (x * r) * (1 - x);
    }
    return -1;
}

TEST(OrbitEscape, DiagramColumnsAboveFourEscapeAndHaveNoReading) {
    const OrbitRequest request{{3.9, 4.5, 0, 1}, 70, 30, 0.9, 300, 200};
    const auto diagram = ComputeOrbitDiagram(request, {}, 2);
    ASSERT_TRUE(diagram.has_value());
    ASSERT_EQ(diagram->escape.size(), 70u);
    int escaped = 0;
    for (int column = 0; column < request.width; ++column) {
        const double r = OrbitColumnR(request.view, request.width, column);
        const int escape = diagram->escape[column];
        ASSERT_EQ(escape, EscapeStep(r, request.x0, 500)) << "column " << column << ", r " << r;
        if (escape >= 0) {
            ++escaped;
            EXPECT_TRUE(std::isnan(diagram->lyapunov[column])) << "column " << column;
            EXPECT_EQ(diagram->period[column], 0) << "column " << column;
        }
    }
    // Every column above r = 4 escapes from 0.9 within 500 steps; none below.
    EXPECT_EQ(escaped, 58);
}

}  // namespace
}  // namespace tarvel
