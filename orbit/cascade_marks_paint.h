#pragma once
// The period-doubling cascade drawn over the orbit diagram (cascade_marks.h):
// ticks up from the diagram's bottom edge, just above the r axis, with the
// periods' labels above them and "chaos begins" on a row above those, each
// label on a pale ground so that the diagram's dots do not hide it.

#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QRect>

#include "cascade.h"
#include "orbit_view.h"

namespace tarvel {

inline const QColor kCascadeColour(0x10, 0x40, 0xb0);
inline const QColor kChaosColour(0xc0, 0x18, 0x18);

// The marks of `cascade` for `view` drawn in `area`, the diagram's pixels.
void PaintCascadeMarks(QPainter& painter, QRect area, const OrbitView& view,
                       const QFontMetrics& metrics, const Cascade<long double>& cascade);

}  // namespace tarvel
