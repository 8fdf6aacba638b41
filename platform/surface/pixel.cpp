/*
 * Turns a real into a pixel, bounding it before the cast, undefined otherwise; -2.7 gives -2.
 */
#include "pixel.h"

#include <cmath>

namespace tarvel {

int ToPixel(double value) {
    const double shifted = value + 0.5;
    if (std::isnan(shifted) || shifted >= kPixelLimit) {
        return kPixelLimit;
    }
    if (shifted <= -kPixelLimit) {
        return -kPixelLimit;
    }
    return static_cast<int>(std::trunc(shifted));
}

}  // namespace tarvel
