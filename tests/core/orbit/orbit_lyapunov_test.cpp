#include "orbit_lyapunov.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "orbit_diagram.h"
#include "orbit_test_support.h"
#include "std_compat.h"

namespace tarvel {
namespace {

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
        if (traces[i].escape >= 0) {  // r above 4: no exponent
            EXPECT_TRUE(std::isnan(traces[i].lyapunov)) << "r " << r[i];
            continue;
        }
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
    // below it they vanish from the product, but an orbit stuck at 0 is a
    // settled cycle, whose lambda is its own factor's logarithm.
    EXPECT_NEAR(at(1e-300, 0.9), std::log(1e-300), 1e-9);
    EXPECT_NEAR(at(1e-310, 0.9), std::log(1e-310), 1e-9);
    EXPECT_TRUE(std::isnan(at(3.7, kNaN)));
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
                EXPECT_EQ(compat::bit_cast<std::uint64_t>(lyapunov.Exponent(lane)),
                          compat::bit_cast<std::uint64_t>(expected))
                    << c.name << ": lane " << lane << ", r " << r[lane] << ", " << steps
                    << " steps: " << lyapunov.Exponent(lane) << " instead of " << expected;
            }
        }
    }
}

}  // namespace
}  // namespace tarvel
