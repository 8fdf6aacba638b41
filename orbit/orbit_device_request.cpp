#include "orbit_device_request.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace tarvel {

namespace {

double UsableRatio(double ratio) {
    return std::isfinite(ratio) ? std::clamp(ratio, 1.0, kOrbitMaxDeviceRatio) : 1.0;
}

// The whole pixels of `pixels`, which is finite and at most kOrbitMaxPixels *
// kOrbitMaxDeviceRatio, kept to 1..kOrbitMaxPixels.
int WholePixels(double pixels) {
    return OrbitPixels(static_cast<int>(pixels));
}

// The most pixels from `logical` up to `device` at which the axis is precise;
// precision only grows with fewer pixels, so a bisection finds it.
int MostPrecisePixels(int logical, int device, const std::function<bool(int)>& precise) {
    if (device <= logical || precise(device)) {
        return device;
    }
    if (!precise(logical)) {
        return logical;
    }
    int lo = logical;
    int hi = device;
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        (precise(mid) ? lo : hi) = mid;
    }
    return lo;
}

}  // namespace

int OrbitPixels(int pixels) {
    return std::clamp(pixels, 1, kOrbitMaxPixels);
}

int OrbitDevicePixels(int logical, double ratio) {
    return WholePixels(std::round(OrbitPixels(logical) * UsableRatio(ratio)));
}

OrbitRequest OrbitDeviceRequest(const OrbitView& view, int width, int height, double ratio) {
    OrbitRequest request;
    request.view = view;
    request.width = OrbitPixels(width);
    request.height = OrbitPixels(height);
    double scale = UsableRatio(ratio);
    int deviceWidth = OrbitDevicePixels(request.width, scale);
    int deviceHeight = OrbitDevicePixels(request.height, scale);
    if (std::int64_t{deviceWidth} * deviceHeight > kOrbitMaxCounts) {
        // Rounded down, the product stays within the cap.
        const double logicalCounts = static_cast<double>(request.width) * request.height;
        scale = std::max(1.0, std::sqrt(static_cast<double>(kOrbitMaxCounts) / logicalCounts));
        deviceWidth = std::max(request.width, WholePixels(request.width * scale));
        deviceHeight = std::max(request.height, WholePixels(request.height * scale));
    }
    // Each axis alone: the other one at its logical pixels, where the
    // navigator keeps the view precise.
    const int logicalWidth = request.width;
    const int logicalHeight = request.height;
    request.width = MostPrecisePixels(logicalWidth, deviceWidth, [&](int pixels) {
        return IsOrbitViewPrecise(view, pixels, logicalHeight);
    });
    request.height = MostPrecisePixels(logicalHeight, deviceHeight, [&](int pixels) {
        return IsOrbitViewPrecise(view, logicalWidth, pixels);
    });
    return request;
}

}  // namespace tarvel
