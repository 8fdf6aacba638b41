#pragma once

namespace tarvel {
// The pixel rule of the renderers: a real value becomes a pixel by adding 0.5
// and truncating toward zero. NaN, infinities and values beyond +-kPixelLimit
// saturate at +-kPixelLimit: far outside any window, yet small enough that a
// few additions of window-sized numbers cannot overflow an int.

constexpr int kPixelLimit = 1 << 24;

int ToPixel(double value);

}  // namespace tarvel
