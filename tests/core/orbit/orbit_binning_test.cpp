#include "orbit_binning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "orbit_lanes.h"
#include "orbit_test_support.h"
#include "orbit_view.h"

namespace tarvel {
namespace {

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

}  // namespace
}  // namespace tarvel
