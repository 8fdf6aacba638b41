#include "orbit_lanes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "orbit_diagram.h"
#include "orbit_test_support.h"
#include "std_compat.h"

namespace tarvel {
namespace {

// The same bits; WebAssembly leaves the sign and payload of an operation's
// NaN to the engine, so there any NaN equals any other.
bool SameBits(double a, double b) {
#ifdef __EMSCRIPTEN__
    if (std::isnan(a) && std::isnan(b)) {
        return true;
    }
#endif
    return compat::bit_cast<std::uint64_t>(a) == compat::bit_cast<std::uint64_t>(b);
}

// The index of the first value that differs in its bits, or -1.
int FirstBitDifference(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size()) {
        return 0;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!SameBits(a[i], b[i])) {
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

}  // namespace
}  // namespace tarvel
