#pragma once
// A line drawn with a pen 2 or more pixels wide, pixel for pixel as the device
// draws it. The line sets the union of
// - a parallelogram along the segment. The pen vector v is the segment's
//   perpendicular of the pen's length, pointing toward larger x (toward larger
//   y for a horizontal line), each axis rounded away from zero to whole pixels.
//   One side moves the end points by -trunc(v / 2), the other by
//   v - trunc(v / 2). Pixel (x, y) is inside when the point (x, y) is: left
//   and top edges included, right and bottom edges excluded;
// - a width x width square at each end point, from (x - width/2, y - width/2).
// For a horizontal or vertical line this is the rectangle of rows (columns)
// c - width/2 .. c - width/2 + width - 1, from end block to end block.
// Width 2 agrees with the reference pixels in shared data; wider pens follow
// the same rule, unverified by reference pixels.

#include <cstdint>
#include <functional>

namespace tarvel {

inline constexpr int kWideLineMinWidth = 2;
inline constexpr int kWideLineMaxWidth = 64;

// The pixels a line may set: left..right-1 x top..bottom-1.
struct WideLineClip {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Receives the pixels xFrom..xTo (both inclusive) of row y.
using WideLineSpanSink = std::function<void(std::int64_t y, std::int64_t xFrom, std::int64_t xTo)>;

// Hands over the line's pixels inside the clip: rows in ascending order, each
// row's spans ascending, disjoint and not touching. Only the clip's rows are
// visited, so the cost is bounded by the clip, whatever the coordinates. The
// width is clamped to kWideLineMinWidth..kWideLineMaxWidth.
void RasteriseWideLine(int x0, int y0, int x1, int y1, int width, const WideLineClip& clip,
                       const WideLineSpanSink& span);

}  // namespace tarvel
