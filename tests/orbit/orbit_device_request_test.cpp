// The request an orbit window makes on a high-DPI screen: device pixels where
// the view is precise there and the counts fit, logical pixels at worst.
#include "orbit_device_request.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "orbit_diagram.h"
#include "orbit_view.h"
#include "row_name.h"

namespace tarvel {
namespace {

// Checks how sizes in logical pixels and a screen's ratio become the size of an orbit request. One
// table takes a single length through OrbitDevicePixels; the other gives a view, two lengths and a
// ratio to OrbitDeviceRequest, where the precision of the view and the cap on counts can bring the
// scaled size down again. The last columns of both tables hold the expected device pixels, and the
// tests share no state beyond constants.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct PixelsRow {
    const char* name;
    int logical;
    double ratio;
    int device;
};

class DevicePixels : public ::testing::TestWithParam<PixelsRow> {};

TEST_P(DevicePixels, RoundToTheNearestWithinBounds) {
    const PixelsRow& row = GetParam();
    EXPECT_EQ(OrbitDevicePixels(row.logical, row.ratio), row.device);
}

// 601 * 1.5 = 901.5 gives 902. Zero and negative lengths give 2, and 16384 does not grow. A ratio
// that is NaN, infinite or below 1 works as 1, and a ratio of 100 as 8, hence 600 * 8 = 4800.
INSTANTIATE_TEST_SUITE_P(
    Table, DevicePixels,
    ::testing::Values(
        PixelsRow{"ratio1", 600, 1, 600}, PixelsRow{"ratio2", 600, 2, 1200},
        PixelsRow{"ratio1_25", 600, 1.25, 750}, PixelsRow{"halfPixelRoundsUp", 601, 1.5, 902},
        PixelsRow{"onePixelAt1_5", 1, 1.5, 2}, PixelsRow{"noPixels", 0, 2, 2},
        PixelsRow{"negative", -5, 2, 2}, PixelsRow{"nanRatio", 600, kNaN, 600},
        PixelsRow{"infiniteRatio", 600, kInfinity, 600}, PixelsRow{"ratioBelowOne", 600, 0.5, 600},
        PixelsRow{"hugeRatioCapped", 600, 100, 4800}, PixelsRow{"widestStays", 16384, 2, 16384}),
    [](const auto& row) { return std::string(row.param.name); });

// One ulp of 3.5 is 2^-51.
const double kUlpOf3_5 = std::ldexp(1.0, -51);

struct RequestRow {
    const char* name;
    OrbitView view;
    int width;
    int height;
    double ratio;
    int deviceWidth;
    int deviceHeight;
};

class DeviceRequests : public ::testing::TestWithParam<RequestRow> {};

TEST_P(DeviceRequests, AreAsFineAsTheViewAndTheCapAllow) {
    const RequestRow& row = GetParam();
    const OrbitRequest request = OrbitDeviceRequest(row.view, row.width, row.height, row.ratio);
    EXPECT_EQ(request.view, row.view);
    EXPECT_EQ(request.width, row.deviceWidth);
    EXPECT_EQ(request.height, row.deviceHeight);
    // A size that was cut down must also pass the request's own validity check, not just match the
    // table.
    EXPECT_TRUE(IsValidOrbitRequest(request));
}

// Precision limits the axes separately: at ratio 3 the r limit holds 1800 columns to 1200 and
// leaves the 900 rows alone, and the x limit does the reverse. The cap on counts shrinks both
// sides by one factor, and rounding down keeps their product within it.
INSTANTIATE_TEST_SUITE_P(
    Table, DeviceRequests,
    ::testing::Values(
        RequestRow{"whole_ratio2", kDefaultOrbitView, 600, 300, 2, 1200, 600},
        RequestRow{"whole_ratio1_5", kDefaultOrbitView, 600, 300, 1.5, 900, 450},
        RequestRow{"whole_ratio1_25_oddSizes", kDefaultOrbitView, 601, 301, 1.25, 751, 376},
        RequestRow{"whole_ratio1", kDefaultOrbitView, 600, 300, 1, 600, 300},
        RequestRow{"nanRatio", kDefaultOrbitView, 600, 300, kNaN, 600, 300},
        // 2400 ulps across: precise up to 1200 columns (two ulps each).
        RequestRow{"rAtItsLimit_ratio3", OrbitView{3.5, 3.5 + 2400 * kUlpOf3_5, 0, 1}, 600, 300, 3,
                   1200, 900},
        RequestRow{"rAtItsLimit_ratio2", OrbitView{3.5, 3.5 + 2400 * kUlpOf3_5, 0, 1}, 600, 300, 2,
                   1200, 600},
        // Near 0 a row spans at least half of 1e-300: 600 rows at most.
        RequestRow{"xNearZeroAtItsLimit_ratio3", OrbitView{2.5, 4, 0, 3.0001e-298}, 600, 300, 3,
                   1800, 600},
        // 6000 x 4000 x 2.7962 = 2^26 counts: scaled by 1.67218 and rounded down.
        RequestRow{"countsCapped", kDefaultOrbitView, 6000, 4000, 2, 10033, 6688},
        RequestRow{"atTheCapAlready", kDefaultOrbitView, 16384, 4096, 2, 16384, 4096}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tarvel
