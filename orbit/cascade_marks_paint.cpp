#include "cascade_marks_paint.h"

#include <QPen>
#include <QString>
#include <string>
#include <vector>

#include "cascade_marks.h"
#include "utf8_text.h"

namespace tarvel {

namespace {

// A mark's tick, up from the diagram's bottom, and the gap above it to its
// label: the marks' own, apart from the axes' ticks beside the diagram.
constexpr int kMarkTickLength = 6;
constexpr int kMarkLabelGap = 2;
// Free pixels between two labels of a row.
constexpr int kLabelSpacing = 6;
constexpr int kGroundAlpha = 210;

}  // namespace

void PaintCascadeMarks(QPainter& painter, QRect area, const OrbitView& view,
                       const QFontMetrics& metrics, const Cascade<long double>& cascade) {
    CascadeMarksRequest request;
    request.view = view;
    request.width = area.width();
    for (const CascadeRow<long double>& row : cascade.rows) {
        request.superstable.push_back(static_cast<double>(row.r.value));
    }
    if (!cascade.rInfinity) {
        return;
    }
    request.rInfinity = static_cast<double>(cascade.rInfinity->value);
    request.labelWidth = [&](const std::string& label) {
        return metrics.horizontalAdvance(FromUtf8(label));
    };
    request.gap = kLabelSpacing;

    painter.save();
    painter.setClipRect(area);
    const int bottom = area.bottom();
    const int rowHeight = metrics.height() + kMarkLabelGap;
    // Each row's label top: the period row just above the ticks, the next
    // row above it.
    const int rowTop[] = {
        bottom - kMarkTickLength - kMarkLabelGap - metrics.height() + 1,
        bottom - kMarkTickLength - kMarkLabelGap - metrics.height() + 1 - rowHeight};
    QColor ground(Qt::white);
    ground.setAlpha(kGroundAlpha);
    // Backwards, so that the labels of the periods cover the long tick of
    // "chaos begins" where it passes them.
    const std::vector<CascadeMark> marks = CascadeMarks(request);
    for (auto it = marks.rbegin(); it != marks.rend(); ++it) {
        const CascadeMark& mark = *it;
        const QColor colour =
            mark.kind == CascadeMarkKind::ChaosBegins ? kChaosColour : kCascadeColour;
        const int x = area.left() + mark.column;
        // The tick reaches the row of its label.
        const int tickTop =
            mark.row == 0 ? bottom - kMarkTickLength + 1 : rowTop[1] + metrics.height();
        painter.setPen(QPen(colour, 1));
        painter.drawLine(x, tickTop, x, bottom);
        if (!mark.labelShown) {
            continue;
        }
        const QRect label(area.left() + mark.labelLeft, rowTop[mark.row], mark.labelWidth,
                          metrics.height());
        painter.fillRect(label, ground);
        painter.drawText(label, Qt::AlignCenter, FromUtf8(mark.label));
    }
    painter.restore();
}

}  // namespace tarvel
