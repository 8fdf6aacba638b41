// Lambda from recorded slopes: the average of ln|slope| without a logarithm
// per slope, for slopes of any size, and what zero, infinite and NaN slopes
// make of it.
#include "orbit_slope_lyapunov.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "row_name.h"

namespace tarvel {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One pattern of slopes and its average ln|slope|. Finite expectations are compared only to 1e-3,
// so a rounded figure such as -0.4328 will do; the tight check uses a sum made in the test.
struct SlopeRow {
    const char* name;
    std::vector<double> slopes;  // repeated over the steps
    double expected;             // NaN: expect NaN
};

class SlopeLyapunovTest : public testing::TestWithParam<SlopeRow> {};

TEST_P(SlopeLyapunovTest, AverageLogOfTheSlopes) {
    const SlopeRow& row = GetParam();
    // A multiple of the pattern lengths 1, 2 and 3, so every lane sees whole patterns and its
    // shifted start leaves the average unchanged. A new row of another length must divide 3000
    // too.
    constexpr int kSteps = 3000;
    std::vector<double> slopes(std::size_t{kSteps} * kOrbitLanes);
    for (int step = 0; step < kSteps; ++step) {
        for (int lane = 0; lane < kOrbitLanes; ++lane) {
            // Each lane starts the pattern at its own place.
            slopes[step * kOrbitLanes + lane] = row.slopes[(step + lane) % row.slopes.size()];
        }
    }
    OrbitSlopeLyapunov lyapunov;
    // In uneven pieces, as the diagram's chunks come.
    lyapunov.Add(slopes.data(), 7);
    // Add counts steps, each kOrbitLanes values wide, so the pointer moves on by 7 * kOrbitLanes
    // values.
    lyapunov.Add(slopes.data() + 7 * kOrbitLanes, kSteps - 7);
    for (int lane = 0; lane < kOrbitLanes; ++lane) {
        const double exponent = lyapunov.Exponent(lane);
        // NaN equals nothing, itself included, and a difference of infinities is NaN, so both need
        // a branch of their own before the tolerance checks.
        if (std::isnan(row.expected)) {
            EXPECT_TRUE(std::isnan(exponent)) << "lane " << lane;
        } else if (std::isinf(row.expected)) {
            EXPECT_EQ(exponent, row.expected) << "lane " << lane;
        } else {
            // The plain reference takes one logarithm per slope. Its tolerance grows with the
            // average, which reaches about 307 in the row of huge and tiny slopes.
            double sum = 0;
            for (int step = 0; step < kSteps; ++step) {
                sum += std::log(std::abs(slopes[step * kOrbitLanes + lane]));
            }
            EXPECT_NEAR(exponent, sum / kSteps, 1e-13 * (1 + std::abs(sum / kSteps)))
                << "lane " << lane;
            EXPECT_NEAR(exponent, row.expected, 1e-3) << "lane " << lane;
        }
    }
}

// 1e300 * 1e300 alone would overflow, though the average is a modest (1381.6 - 460.5) / 3 = 307.
// The slope 4e-320 has a finite logarithm near -735, yet it is expected to count as zero.
INSTANTIATE_TEST_SUITE_P(
    Slopes, SlopeLyapunovTest,
    testing::Values(
        SlopeRow{"constant 2: ln 2", {2.0}, std::log(2.0)},
        SlopeRow{"negative slopes count by size", {-2.0, 0.5, -3.0}, std::log(3.0) / 3},
        SlopeRow{"huge and tiny, far past the range of one product",
                 {1e300, 1e300, 1e-200},
                 (2 * std::log(1e300) + std::log(1e-200)) / 3},
        SlopeRow{"the Ricker map's steep start: 54.6 then small", {54.6, 0.01, 0.5}, -0.4328},
        SlopeRow{"a zero slope: minus infinity", {0.7, 0.0, 1.3}, -kInfinity},
        SlopeRow{"below the smallest normal: minus infinity", {4e-320, 2.0}, -kInfinity},
        SlopeRow{"an infinite slope: infinity", {0.7, kInfinity}, kInfinity},
        SlopeRow{"a NaN slope: NaN", {0.7, kNaN, 2.0}, kNaN},
        SlopeRow{"zero and infinity: NaN", {0.0, -kInfinity}, kNaN}));

TEST(SlopeLyapunov, NothingAddedIsNaN) {
    const OrbitSlopeLyapunov lyapunov;
    EXPECT_TRUE(std::isnan(lyapunov.Exponent(0)));
}

TEST(SlopeLyapunov, StandardErrorFromTheBatchMeans) {
    // 20 batches of 100 steps whose slopes are e and 1/e in turn: batch means
    // of +1 and -1, whose spread gives sqrt((20/19) / 20).
    constexpr int kBatchSteps = 100;
    constexpr int kSteps = kOrbitLyapunovBatches * kBatchSteps;
    std::vector<double> slopes(std::size_t{kSteps} * kOrbitLanes);
    for (int step = 0; step < kSteps; ++step) {
        const double slope = (step / kBatchSteps) % 2 == 0 ? std::exp(1.0) : std::exp(-1.0);
        for (int lane = 0; lane < kOrbitLanes; ++lane) {
            // Only lane 5 gets a zero, in batch 12, so lane 0 shows the undisturbed result. This
            // needs more than five lanes.
            slopes[step * kOrbitLanes + lane] = lane == 5 && step == 1234 ? 0.0 : slope;
        }
    }
    OrbitSlopeLyapunov lyapunov(kSteps);
    // 33 steps end inside the first batch of 100, so the second piece has to finish that batch.
    lyapunov.Add(slopes.data(), 33);
    EXPECT_TRUE(std::isnan(lyapunov.StandardError(0))) << "not every planned slope added";
    lyapunov.Add(slopes.data() + 33 * kOrbitLanes, kSteps - 33);
    // The 20 batch means each lie 1 from their average 0, so the sample variance is 20 / 19, and
    // dividing by 20 batches leaves 1 / 19.
    EXPECT_NEAR(lyapunov.StandardError(0), std::sqrt(1.0 / 19), 1e-12);
    EXPECT_NEAR(lyapunov.Exponent(0), 0, 1e-12);
    EXPECT_TRUE(std::isnan(lyapunov.StandardError(5))) << "a zero slope: lambda is -infinity";

    // Without a planned step count there is no standard error, even after all 2000 steps.
    OrbitSlopeLyapunov unplanned;
    unplanned.Add(slopes.data(), kSteps);
    EXPECT_TRUE(std::isnan(unplanned.StandardError(0)));
}

struct CycleRow {
    const char* name;
    std::vector<double> slopes;
    double expected;  // NaN: expect NaN
};

class CycleSlopeLyapunovTest : public testing::TestWithParam<CycleRow> {};

TEST_P(CycleSlopeLyapunovTest, MeanLogOfOnePeriod) {
    const CycleRow& row = GetParam();
    // Every third value of a strided buffer is the cycle's.
    std::vector<double> strided(row.slopes.size() * 3, kNaN);
    // The gaps keep their NaN, so a read off the stride would spoil every row that expects a
    // number.
    for (std::size_t i = 0; i < row.slopes.size(); ++i) {
        strided[i * 3] = row.slopes[i];
    }
    const double exponent =
        CycleSlopeLyapunov(strided.data(), static_cast<int>(row.slopes.size()), 3);
    if (std::isnan(row.expected)) {
        EXPECT_TRUE(std::isnan(exponent));
    } else if (std::isinf(row.expected)) {
        EXPECT_EQ(exponent, row.expected);
    } else {
        EXPECT_NEAR(exponent, row.expected, 1e-13);
    }
}

// Period 3 multiplies to 8, giving ln 8 / 3. Twelve factors of 1e-100 would underflow to 0 and
// nine of 1e200 overflow, so one running product could not give these two means.
INSTANTIATE_TEST_SUITE_P(
    Cycles, CycleSlopeLyapunovTest,
    testing::Values(CycleRow{"period 3", {2.0, -0.5, 8.0}, std::log(8.0) / 3},
                    CycleRow{"products past a double's range, taken slope by slope",
                             std::vector<double>(12, 1e-100), std::log(1e-100)},
                    CycleRow{"a huge run", std::vector<double>(9, 1e200), std::log(1e200)},
                    CycleRow{"superstable: a zero slope", {0.0, 3.0}, -kInfinity},
                    CycleRow{"a NaN slope", {1.0, kNaN}, kNaN}));

}  // namespace
}  // namespace tarvel
