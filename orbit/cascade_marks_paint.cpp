/*
 * Wraps the Qt painter and font metrics in a backend and converts the rectangle, then hands the
 * drawing to the PaintCascadeMarks overload taking them.
 */
#include "cascade_marks_paint.h"

#include "cascade_marks_picture.h"
#include "painter_qt.h"

namespace tarvel {

void PaintCascadeMarks(QPainter& painter, QRect area, const OrbitView& view,
                       const QFontMetrics& metrics, const Cascade<long double>& cascade) {
    QtPainter backend(painter, metrics);
    PaintCascadeMarks(backend, PixelRect{area.x(), area.y(), area.width(), area.height()}, view,
                      cascade);
}

}  // namespace tarvel
