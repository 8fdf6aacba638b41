// The orbit diagram window's painting: the pictures, axes, the cascade's
// marks, marker, rubber band and status line, on the screen or on a figure's
// painter, from a frame taken at one moment.
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <string>
#include <utility>

#include "cascade.h"
#include "cascade_marks_paint.h"
#include "figure_render.h"
#include "orbit_axis_ticks.h"
#include "orbit_picture.h"
#include "orbit_window.h"
#include "orbit_window_style.h"
#include "status_line_accessible.h"

namespace tarvel {

using namespace orbit_style;

namespace {

// A line one logical pixel wide just outside `rect`, as four filled strips: a
// pen's line would straddle its coordinate, and at a device pixel ratio of 2
// cover the diagram's last device column and row.
void PaintFrameAround(QPainter& painter, QRect rect) {
    const QRect outer = rect.adjusted(-1, -1, 1, 1);
    painter.fillRect(QRect(outer.left(), outer.top(), outer.width(), 1), kFrameColour);
    painter.fillRect(QRect(outer.left(), outer.bottom(), outer.width(), 1), kFrameColour);
    painter.fillRect(QRect(outer.left(), rect.top(), 1, rect.height()), kFrameColour);
    painter.fillRect(QRect(outer.right(), rect.top(), 1, rect.height()), kFrameColour);
}

}  // namespace

OrbitWindow::Frame OrbitWindow::TakeFrame(bool figure) const {
    Frame frame;
    frame.size = size();
    frame.area = DiagramRect();
    frame.strip = StripRect();
    const OrbitRequest current = CurrentRequest();
    frame.devicePixels = QSize(current.width, current.height);
    frame.view = View();
    frame.drawn = m_diagrams.Shown().value_or(nullptr);
    frame.markerR = m_markerR;
    frame.explorerR = m_explorerR;
    frame.cascadeMarks = m_cascadeMarksShown;
    frame.font = FigureTextFont(*this);
    if (figure) {
        frame.line = FigureLine();
    } else {
        frame.line = StatusText();
        if (m_dragStart) {
            frame.band = QRect(*m_dragStart, m_dragEnd).normalized().intersected(frame.area);
        }
    }
    return frame;
}

void OrbitWindow::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    PaintFrame(painter, TakeFrame(false));
    // What the status line now shows, for a screen reader.
    m_statusLine->Update();
}

void OrbitWindow::PaintFrame(QPainter& painter, const Frame& f) {
    painter.setFont(f.font);
    painter.fillRect(QRect(QPoint(), f.size), kMarginColour);
    const QRect area = f.area;
    const QRect strip = f.strip;
    painter.fillRect(area, Qt::white);
    painter.fillRect(strip, Qt::white);
    if (f.drawn) {
        PaintPicture(painter, f, f.drawn->density, area, true);
        PaintPicture(painter, f, f.drawn->strip, strip, false);
    }
    painter.setPen(kZeroLineColour);
    const int zero = strip.top() + PixelOf(OrbitStripOffset(0.0, strip.height()));
    painter.drawLine(strip.left(), zero, strip.right(), zero);
    PaintFrameAround(painter, area);
    PaintFrameAround(painter, strip);
    PaintAxes(painter, f);
    if (f.cascadeMarks) {
        PaintCascadeMarks(painter, area, f.view, QFontMetrics(f.font), WidestCascade());
    }
    PaintMarker(painter, f);
    if (f.band) {
        const QRect band = *f.band;
        if (band.width() >= OrbitNavigator::kDragThreshold ||
            band.height() >= OrbitNavigator::kDragThreshold) {
            QColor fill = kRubberBandColour;
            fill.setAlpha(40);
            painter.fillRect(band, fill);
            painter.setPen(QPen(kRubberBandColour, 1, Qt::DashLine));
            painter.drawRect(band.adjusted(0, 0, -1, -1));
        }
    }
    PaintStatus(painter, f);
}

void OrbitWindow::PaintPicture(QPainter& painter, const Frame& f, const QImage& image, QRect area,
                               bool rowsToo) {
    if (image.isNull()) {
        return;
    }
    const OrbitRequest& drawn = f.drawn->request;
    if (drawn.view == f.view && drawn.width == f.devicePixels.width() &&
        (!rowsToo || drawn.height == f.devicePixels.height())) {
        // One image pixel to a device pixel where the screen's ratio is
        // whole; a fractional one (or a view computed at fewer pixels at the
        // precision limit) fills the area all the same.
        painter.drawImage(QRectF(area), image);
        return;
    }
    // An older picture stands in, stretched to where its part of the current
    // view lies, until the new one is ready.
    if (const auto preview = OrbitPreviewRects(drawn.view, QSize(drawn.width, drawn.height), f.view,
                                               area, rowsToo)) {
        OrbitPreview part = *preview;
        if (!rowsToo) {
            part.source.setTop(0);
            part.source.setBottom(image.height());
        }
        // Copies of whole pixels: a vector figure's painter may ignore a
        // source rectangle and show the whole picture squeezed instead.
        painter.save();
        painter.setClipRect(area);
        for (const OrbitPreviewPiece& piece : OrbitPreviewPieces(part)) {
            painter.drawImage(piece.target, image.copy(piece.source));
        }
        painter.restore();
    }
}

void OrbitWindow::PaintAxes(QPainter& painter, const Frame& f) {
    const QRect area = f.area;
    const QRect strip = f.strip;
    const QFontMetrics metrics(f.font);
    painter.setPen(kTextColour);

    const auto rTicks = OrbitAxisTicks(
        f.view.rMin, f.view.rMax, area.width(), kRLabelSpacing,
        [&](const std::string& label) { return metrics.horizontalAdvance(FromUtf8(label)); });
    const int tickTop = strip.bottom() + 2;
    for (const OrbitTick& tick : rTicks) {
        const int x = std::min(area.left() + PixelOf(tick.offset), area.right());
        painter.drawLine(x, tickTop, x, tickTop + kTickLength - 1);
        const QString label = FromUtf8(tick.label);
        const int labelWidth = metrics.horizontalAdvance(label);
        const int left =
            std::clamp(x - labelWidth / 2, 0, std::max(0, f.size.width() - labelWidth));
        painter.drawText(left, tickTop + kTickLength + kLabelGap + metrics.ascent(), label);
    }
    // The axes' names in the left margin: x beside the diagram, r on the row
    // of the r labels, lambda beside the strip.
    painter.drawText(kLabelGap, tickTop + kTickLength + kLabelGap + metrics.ascent(),
                     QStringLiteral("r"));

    for (const OrbitTick& tick : XTicks(f.view, area.height(), metrics)) {
        const int y = std::min(area.bottom() - PixelOf(tick.offset) + 1, area.bottom());
        const int tickRight = area.left() - 2;
        painter.drawLine(tickRight - kTickLength + 1, y, tickRight, y);
        const QString label = FromUtf8(tick.label);
        const int labelRight = tickRight - kTickLength - kLabelGap;
        const int top = std::clamp(y - metrics.height() / 2, 0, std::max(0, area.bottom()));
        painter.drawText(QRect(0, top, labelRight, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, label);
    }
    painter.drawText(kLabelGap, area.top() + metrics.ascent(), QStringLiteral("x"));

    // The strip's scale: its zero line and its ends.
    const std::pair<double, const char*> stripLabels[] = {
        {kOrbitStripTop, "1"}, {0.0, "0"}, {kOrbitStripBottom, "-2"}};
    for (const auto& [lambda, text] : stripLabels) {
        const int y = strip.top() + PixelOf(OrbitStripOffset(lambda, strip.height()));
        painter.drawText(
            QRect(0, y - metrics.height() / 2, area.left() - 2 - kLabelGap, metrics.height()),
            Qt::AlignRight | Qt::AlignVCenter, QString::fromLatin1(text));
    }
    painter.drawText(kLabelGap, strip.top() + strip.height() / 2 + metrics.ascent() / 2,
                     QString(QChar(0x03bb)));
}

void OrbitWindow::PaintMarker(QPainter& painter, const Frame& f) {
    const QRect area = f.area;
    const QRect strip = f.strip;
    // The last run's r dashed, the explorer's solid over it.
    const auto mark = [&](const std::optional<double>& r, const QPen& pen) {
        const int column = r ? OrbitColumnOf(f.view, area.width(), *r) : -1;
        if (column < 0) {
            return;
        }
        const int x = area.left() + column;
        painter.setPen(pen);
        painter.drawLine(x, area.top(), x, area.bottom());
        painter.drawLine(x, strip.top(), x, strip.bottom());
    };
    mark(f.markerR, QPen(kMarkerColour, 1, Qt::DashLine));
    mark(f.explorerR, QPen(kExplorerMarkerColour, 1, Qt::SolidLine));
}

void OrbitWindow::PaintStatus(QPainter& painter, const Frame& f) {
    const QRect bar(0, f.size.height() - kStatusHeight, f.size.width(), kStatusHeight);
    painter.fillRect(bar, kStatusColour);
    painter.setPen(kTextColour);
    const QRect text = bar.adjusted(kStatusPadding, 0, -kStatusPadding, 0);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(f.font).elidedText(f.line, Qt::ElideRight, text.width()));
}

}  // namespace tarvel
