#pragma once
// The tick marks of the orbit diagram's axes: round values (1, 2 or 5 times a
// power of ten) spaced so that their labels never touch.

#include <functional>
#include <string>
#include <vector>

namespace tarvel {

struct OrbitTick {
    double value = 0;
    // Pixels from the axis's low end (the left for r, the bottom for x), in
    // 0..pixels.
    double offset = 0;
    std::string label;  // the value in the fewest digits, locale-free
};

// Ticks for lo..hi drawn over `pixels` pixels. A label takes `labelExtent`
// pixels along the axis (its width for r, its height for x), and neighbouring
// labels keep `gap` pixels between them. Empty when the range is not finite
// and increasing, or there are no pixels.
std::vector<OrbitTick> OrbitAxisTicks(double lo, double hi, int pixels, int gap,
                                      const std::function<int(const std::string&)>& labelExtent);

}  // namespace tarvel
