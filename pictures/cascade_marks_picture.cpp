#include "cascade_marks_picture.h"

#include <string>
#include <vector>

#include "cascade_marks.h"

namespace tarvel {

namespace {

// A mark's tick, up from the diagram's bottom, and the gap above it to its
// label: the marks' own, apart from the axes' ticks beside the diagram.
constexpr int kMarkTickLength = 6;
constexpr int kMarkLabelGap = 2;
// Free pixels between two labels of a row.
constexpr int kLabelSpacing = 6;
constexpr std::uint8_t kGroundAlpha = 210;

}  // namespace

void PaintCascadeMarks(Painter& painter, PixelRect area, const OrbitView& view,
                       const Cascade<long double>& cascade) {
    CascadeMarksRequest request;
    request.view = view;
    request.width = area.width;
    for (const CascadeRow<long double>& row : cascade.rows) {
        request.superstable.push_back(static_cast<double>(row.r.value));
    }
    if (!cascade.rInfinity) {
        return;
    }
    request.rInfinity = static_cast<double>(cascade.rInfinity->value);
    request.labelWidth = [&](const std::string& label) { return painter.TextWidth(label); };
    request.gap = kLabelSpacing;

    painter.Save();
    painter.ClipRect({static_cast<double>(area.x), static_cast<double>(area.y),
                      static_cast<double>(area.width), static_cast<double>(area.height)});
    const int textHeight = painter.TextHeight();
    const int bottom = area.y + area.height - 1;  // the diagram's last row
    const int rowHeight = textHeight + kMarkLabelGap;
    // Each row's label top: the period row just above the ticks, the next
    // row above it.
    const int rowTop[] = {bottom - kMarkTickLength - kMarkLabelGap - textHeight + 1,
                          bottom - kMarkTickLength - kMarkLabelGap - textHeight + 1 - rowHeight};
    const PaintColour ground = WithAlpha(PaintRgb(0xffffff), kGroundAlpha);
    // Backwards, so that the labels of the periods cover the long tick of
    // "chaos begins" where it passes them.
    const std::vector<CascadeMark> marks = CascadeMarks(request);
    for (auto it = marks.rbegin(); it != marks.rend(); ++it) {
        const CascadeMark& mark = *it;
        const PaintColour colour =
            mark.kind == CascadeMarkKind::ChaosBegins ? kChaosMarkColour : kCascadeMarkColour;
        const double x = area.x + mark.column;
        // The tick reaches the row of its label.
        const int tickTop = mark.row == 0 ? bottom - kMarkTickLength + 1 : rowTop[1] + textHeight;
        painter.SetPen({colour, 1});
        painter.DrawLine({x, static_cast<double>(tickTop)}, {x, static_cast<double>(bottom)});
        if (!mark.labelShown) {
            continue;
        }
        const PaintRect label{
            static_cast<double>(area.x + mark.labelLeft), static_cast<double>(rowTop[mark.row]),
            static_cast<double>(mark.labelWidth), static_cast<double>(textHeight)};
        painter.FillRect(label, ground);
        painter.DrawTextIn(label, {HAlign::Centre, VAlign::Middle}, mark.label);
    }
    painter.Restore();
}

}  // namespace tarvel
