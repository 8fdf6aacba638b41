#pragma once
// The period-doubling cascade drawn over the orbit diagram (cascade_marks.h):
// ticks up from the diagram's bottom edge, just above the r axis, with the
// periods' labels above them and "chaos begins" on a row above those, each
// label on a pale ground so that the diagram's dots do not hide it.

#include "cascade.h"
#include "orbit_view.h"
#include "painter.h"

namespace tarvel {

inline constexpr PaintColour kCascadeMarkColour = PaintRgb(0x1040b0);
inline constexpr PaintColour kChaosMarkColour = PaintRgb(0xc01818);

// The marks of `cascade` for `view` drawn in `area`, the diagram's pixels,
// with the painter's font.
void PaintCascadeMarks(Painter& painter, PixelRect area, const OrbitView& view,
                       const Cascade<long double>& cascade);

}  // namespace tarvel
