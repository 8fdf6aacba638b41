#include "orbit_diagram_picture.h"

#include <algorithm>
#include <utility>

#include "cascade_marks_picture.h"
#include "orbit_axis_ticks.h"
#include "orbit_diagram_style.h"
#include "orbit_navigator.h"
#include "orbit_preview.h"
#include "orbit_strip_scale.h"

namespace tarvel {

using namespace orbit_style;

namespace {

PaintRect Rect(int x, int y, int width, int height) {
    return {static_cast<double>(x), static_cast<double>(y), static_cast<double>(width),
            static_cast<double>(height)};
}

PaintRect Rect(const PixelRect& r) {
    return Rect(r.x, r.y, r.width, r.height);
}

// The last column and row of a rectangle of pixels.
int LastColumn(const PixelRect& r) {
    return r.x + r.width - 1;
}
int LastRow(const PixelRect& r) {
    return r.y + r.height - 1;
}

void Line(Painter& painter, int x1, int y1, int x2, int y2) {
    painter.DrawLine({static_cast<double>(x1), static_cast<double>(y1)},
                     {static_cast<double>(x2), static_cast<double>(y2)});
}

void TextAt(Painter& painter, int x, int baseline, const std::string& text) {
    painter.DrawTextAt({static_cast<double>(x), static_cast<double>(baseline)}, text);
}

// A line one logical pixel wide just outside `rect`, as four filled strips: a
// pen's line would straddle its coordinate, and at a device pixel ratio of 2
// cover the diagram's last device column and row.
void PaintFrameAround(Painter& painter, const PixelRect& rect) {
    const int left = rect.x - 1;
    const int top = rect.y - 1;
    const int width = rect.width + 2;
    painter.FillRect(Rect(left, top, width, 1), kFrame);
    painter.FillRect(Rect(left, rect.y + rect.height, width, 1), kFrame);
    painter.FillRect(Rect(left, rect.y, 1, rect.height), kFrame);
    painter.FillRect(Rect(rect.x + rect.width, rect.y, 1, rect.height), kFrame);
}

void PaintPicture(Painter& painter, const OrbitDiagramFrame& f, const PaintImageView& image,
                  const PixelRect& area, bool rowsToo) {
    if (image.Empty()) {
        return;
    }
    const OrbitRequest& drawn = f.drawn;
    if (drawn.view == f.view && drawn.width == f.deviceWidth &&
        (!rowsToo || drawn.height == f.deviceHeight)) {
        // One image pixel to a device pixel where the screen's ratio is
        // whole; a fractional one (or a view computed at fewer pixels at the
        // precision limit) fills the area all the same.
        painter.DrawImage(Rect(area), image, image.Whole());
        return;
    }
    // An older picture stands in, stretched to where its part of the current
    // view lies, until the new one is ready.
    if (auto preview =
            OrbitPreviewOf(drawn.view, drawn.width, drawn.height, f.view, area, rowsToo)) {
        if (!rowsToo) {
            preview->source.y = 0;
            preview->source.height = image.height;
        }
        // Copies of whole pixels: a vector figure's painter may ignore a
        // source rectangle and show the whole picture squeezed instead.
        painter.Save();
        painter.ClipRect(Rect(area));
        for (const OrbitPreviewTile& tile : OrbitPreviewTiles(*preview)) {
            painter.DrawImage(tile.target, image, tile.source);
        }
        painter.Restore();
    }
}

void PaintAxes(Painter& painter, const OrbitDiagramFrame& f) {
    const PixelRect& area = f.area;
    const PixelRect& strip = f.strip;
    const int textHeight = painter.TextHeight();
    const int ascent = painter.TextAscent();
    painter.SetPen({kText});

    const auto rTicks =
        OrbitAxisTicks(f.view.rMin, f.view.rMax, area.width, kRLabelSpacing,
                       [&](const std::string& label) { return painter.TextWidth(label); });
    const int tickTop = LastRow(strip) + 2;
    const int labelBaseline = tickTop + kTickLength + kLabelGap + ascent;
    for (const OrbitTick& tick : rTicks) {
        const int x = std::min(area.x + PixelOf(tick.offset), LastColumn(area));
        Line(painter, x, tickTop, x, tickTop + kTickLength - 1);
        const int labelWidth = painter.TextWidth(tick.label);
        const int left = std::clamp(x - labelWidth / 2, 0, std::max(0, f.width - labelWidth));
        TextAt(painter, left, labelBaseline, tick.label);
    }
    // The axes' names in the left margin: x beside the diagram, r on the row
    // of the r labels, lambda beside the strip.
    TextAt(painter, kLabelGap, labelBaseline, "r");

    const int tickRight = area.x - 2;
    const int labelRight = tickRight - kTickLength - kLabelGap;
    for (const OrbitTick& tick : XTicks(f.view, area.height, textHeight)) {
        const int y = std::min(LastRow(area) - PixelOf(tick.offset) + 1, LastRow(area));
        Line(painter, tickRight - kTickLength + 1, y, tickRight, y);
        const int top = std::clamp(y - textHeight / 2, 0, std::max(0, LastRow(area)));
        painter.DrawTextIn(Rect(0, top, labelRight, textHeight), {HAlign::Right, VAlign::Middle},
                           tick.label);
    }
    TextAt(painter, kLabelGap, area.y + ascent, "x");

    // The strip's scale: its zero line and its ends.
    const std::pair<double, const char*> stripLabels[] = {
        {kOrbitStripTop, "1"}, {0.0, "0"}, {kOrbitStripBottom, "-2"}};
    for (const auto& [lambda, text] : stripLabels) {
        const int y = strip.y + PixelOf(OrbitStripOffset(lambda, strip.height));
        painter.DrawTextIn(Rect(0, y - textHeight / 2, area.x - 2 - kLabelGap, textHeight),
                           {HAlign::Right, VAlign::Middle}, text);
    }
    TextAt(painter, kLabelGap, strip.y + strip.height / 2 + ascent / 2, "\u03bb");
}

void PaintMarkers(Painter& painter, const OrbitDiagramFrame& f) {
    const PixelRect& area = f.area;
    const PixelRect& strip = f.strip;
    // The last run's r dashed, the explorer's solid over it.
    const auto mark = [&](const std::optional<double>& r, const PaintPen& pen) {
        const int column = r ? OrbitColumnOf(f.view, area.width, *r) : -1;
        if (column < 0) {
            return;
        }
        const int x = area.x + column;
        painter.SetPen(pen);
        Line(painter, x, area.y, x, LastRow(area));
        Line(painter, x, strip.y, x, LastRow(strip));
    };
    mark(f.markerR, {kMarker, 1, LineStyle::Dash});
    mark(f.explorerR, {kExplorerMarker, 1, LineStyle::Solid});
}

void PaintBand(Painter& painter, const PixelRect& band) {
    if (band.width < OrbitNavigator::kDragThreshold &&
        band.height < OrbitNavigator::kDragThreshold) {
        return;
    }
    painter.FillRect(Rect(band), WithAlpha(kRubberBand, 40));
    painter.SetPen({kRubberBand, 1, LineStyle::Dash});
    painter.DrawRect(Rect(band.x, band.y, band.width - 1, band.height - 1));
}

}  // namespace

void PaintOrbitDiagram(Painter& painter, const OrbitDiagramFrame& f) {
    PaintOrbitDiagramBody(painter, f);
    PaintOrbitStatusLine(painter, f);
}

void PaintOrbitStatusLine(Painter& painter, const OrbitDiagramFrame& f) {
    painter.FillRect(Rect(f.status), kStatus);
    painter.SetPen({kText});
    const int textWidth = f.status.width - f.statusControlsWidth - 2 * kStatusPadding;
    if (textWidth <= 0) {
        return;
    }
    const PixelRect text{f.status.x + kStatusPadding, f.status.y, textWidth, f.status.height};
    painter.DrawTextIn(Rect(text), {HAlign::Left, VAlign::Middle},
                       painter.ElidedText(f.line, text.width));
}

void PaintOrbitDiagramBody(Painter& painter, const OrbitDiagramFrame& f) {
    painter.FillRect(Rect(0, 0, f.width, f.height), kMargin);
    const PaintColour white = PaintRgb(0xffffff);
    painter.FillRect(Rect(f.area), white);
    painter.FillRect(Rect(f.strip), white);
    PaintPicture(painter, f, f.density, f.area, true);
    PaintPicture(painter, f, f.lyapunov, f.strip, false);
    painter.SetPen({kZeroLine});
    const int zero = f.strip.y + PixelOf(OrbitStripOffset(0.0, f.strip.height));
    Line(painter, f.strip.x, zero, LastColumn(f.strip), zero);
    PaintFrameAround(painter, f.area);
    PaintFrameAround(painter, f.strip);
    PaintAxes(painter, f);
    if (f.cascadeMarks) {
        PaintCascadeMarks(painter, f.area, f.view, *f.cascadeMarks);
    }
    PaintMarkers(painter, f);
    if (f.band) {
        PaintBand(painter, *f.band);
    }
}

}  // namespace tarvel
