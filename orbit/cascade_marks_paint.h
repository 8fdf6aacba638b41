#pragma once
// The period-doubling cascade's marks over the orbit diagram
// (cascade_marks_picture.h) on a QPainter.

#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QRect>

#include "cascade.h"
#include "orbit_view.h"

namespace tarvel {

// The picture's colours as Qt's.
inline const QColor kCascadeColour(0x10, 0x40, 0xb0);
inline const QColor kChaosColour(0xc0, 0x18, 0x18);

// The marks of `cascade` for `view` drawn in `area`, the diagram's pixels,
// laid out with `metrics`.
void PaintCascadeMarks(QPainter& painter, QRect area, const OrbitView& view,
                       const QFontMetrics& metrics, const Cascade<long double>& cascade);

}  // namespace tarvel
