#include "surface_painter.h"

#include <QFontMetrics>
#include <QLineF>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "surface_qt.h"

namespace tarvel {

namespace {

using Int64 = std::int64_t;

constexpr int kMaxPenWidth = 64;  // as the image surface: beyond any pen the renderers make
// Far outside any window, yet well inside what a painter's rasteriser (a
// viewer's, a printer's) handles exactly: lines and rectangles are cut to
// this square, ellipses and text reaching beyond it are left out.
constexpr double kCoordinateLimit = 1 << 20;
// The window's dot pen: 3 pixels on, 3 off, in units of the pen's width.
const QList<qreal> kDotPattern{3, 3};

QColor ToQColor(ColorRef color) {
    return QColor(static_cast<int>(color & 0xffu), static_cast<int>(color >> 8 & 0xffu),
                  static_cast<int>(color >> 16 & 0xffu));
}

int PenWidth(const Pen& pen) {
    return std::clamp(pen.width, 1, kMaxPenWidth);
}

// One painter pen serves the lines and the outlines of a surface pen: a line
// is a single segment, where joins never show, and an outline is closed,
// where caps never show. So the painter's state changes only with the
// surface's pen, and an SVG keeps consecutive elements of one pen together.
QPen PainterPen(const Pen& pen) {
    const int width = PenWidth(pen);
    QPen painterPen(ToQColor(pen.color), width);
    painterPen.setCapStyle(width == 1 ? Qt::FlatCap : Qt::SquareCap);
    painterPen.setJoinStyle(Qt::MiterJoin);
    return painterPen;
}

// Sets only what differs: a painter marks its state changed at every set
// brush, and an SVG generator opens a new group for every change.
void UseTools(QPainter& painter, const QPen& pen, const QBrush& brush) {
    if (painter.pen() != pen) {
        painter.setPen(pen);
    }
    if (painter.brush() != brush) {
        painter.setBrush(brush);
    }
}

bool Inside(double value) {
    return std::abs(value) <= kCoordinateLimit;
}

// Clips the segment to the square +-kCoordinateLimit (Liang-Barsky). False
// when nothing of it is inside.
bool ClipToLimit(QLineF& line) {
    const double x0 = line.x1();
    const double y0 = line.y1();
    const double dx = line.dx();
    const double dy = line.dy();
    double from = 0;
    double to = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 + kCoordinateLimit, kCoordinateLimit - x0, y0 + kCoordinateLimit,
                         kCoordinateLimit - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) {
                return false;
            }
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) {
            from = std::max(from, t);
        } else {
            to = std::min(to, t);
        }
    }
    if (from > to) {
        return false;
    }
    line = QLineF(x0 + from * dx, y0 + from * dy, x0 + to * dx, y0 + to * dy);
    return true;
}

}  // namespace

PainterSurface::PainterSurface(QPainter& painter) : m_painter(painter) {
    m_painter.setRenderHint(QPainter::Antialiasing);
}

void PainterSurface::SelectStockObject(StockObject object) {
    // The white brush is the only brush: every shape is filled white.
    if (object == StockObject::BlackPen) {
        m_pen = Pen{};
    }
}

void PainterSurface::SelectObject(const Pen& pen) {
    m_pen = pen;
}

void PainterSurface::MoveTo(int x, int y) {
    m_x = x;
    m_y = y;
}

// A 1-pixel line covers, along the major axis, the start pixel's near edge up
// to the end pixel's near edge. A wider one fills `width` pixels across from
// `width / 2` before the line, so its centre lies on a pixel edge for an even
// width; the window's square end blocks become square caps.
void PainterSurface::LineTo(int x, int y) {
    const Int64 x0 = m_x;
    const Int64 y0 = m_y;
    m_x = x;
    m_y = y;
    const Int64 dx = Int64{x} - x0;
    const Int64 dy = Int64{y} - y0;
    const int width = PenWidth(m_pen);
    if (dx == 0 && dy == 0) {
        // A wide pen still sets its end block.
        if (width > 1 && Inside(x) && Inside(y)) {
            const int back = width / 2;
            m_painter.fillRect(QRectF(x - back, y - back, width, width), ToQColor(m_pen.color));
        }
        return;
    }
    QLineF line;
    if (width == 1) {
        const double steps = static_cast<double>(std::max(std::abs(dx), std::abs(dy)));
        const double backX = 0.5 - 0.5 * static_cast<double>(dx) / steps;
        const double backY = 0.5 - 0.5 * static_cast<double>(dy) / steps;
        line = QLineF(static_cast<double>(x0) + backX, static_cast<double>(y0) + backY,
                      static_cast<double>(x) + backX, static_cast<double>(y) + backY);
    } else {
        const double centre = width / 2.0 - width / 2;
        line = QLineF(static_cast<double>(x0) + centre, static_cast<double>(y0) + centre,
                      static_cast<double>(x) + centre, static_cast<double>(y) + centre);
    }
    if (!ClipToLimit(line)) {
        return;
    }
    // The brush is unused by a line; it stays white for the shapes around it.
    QPen pen = PainterPen(m_pen);
    if (m_pen.style == PenStyle::Dot && width == 1) {
        // The gaps are white in the window: a white line beneath the dashes.
        QPen gaps = pen;
        gaps.setColor(Qt::white);
        UseTools(m_painter, gaps, Qt::white);
        m_painter.drawLine(line);
        pen.setDashPattern(kDotPattern);
    }
    UseTools(m_painter, pen, Qt::white);
    m_painter.drawLine(line);
}

void PainterSurface::Rectangle(int left, int top, int right, int bottom) {
    DrawShape(Shape::Rectangle, left, top, right, bottom);
}

void PainterSurface::Ellipse(int left, int top, int right, int bottom) {
    DrawShape(Shape::Ellipse, left, top, right, bottom);
}

// The outline lies inside the shape's box, `width` pixels thick: the pen
// strokes the box shrunk by half its width, and the white brush fills it.
// A pen as thick as half the shape fills it all in its colour.
void PainterSurface::DrawShape(Shape shape, int left, int top, int right, int bottom) {
    if (left > right) {
        std::swap(left, right);
    }
    if (top > bottom) {
        std::swap(top, bottom);
    }
    const bool inside = Inside(left) && Inside(top) && Inside(right) && Inside(bottom);
    if (shape == Shape::Ellipse && !inside) {
        return;
    }
    const double w = static_cast<double>(Int64{right} - left);
    const double h = static_cast<double>(Int64{bottom} - top);
    if (shape == Shape::Rectangle ? (w < 2 || h < 2) : (w <= 0 || h <= 0)) {
        return;
    }
    const int width = PenWidth(m_pen);
    QRectF box(left, top, w, h);
    if (2.0 * width >= std::min(w, h)) {
        UseTools(m_painter, Qt::NoPen, ToQColor(m_pen.color));
    } else {
        const double half = width / 2.0;
        box.adjust(half, half, -half, -half);
        UseTools(m_painter, PainterPen(m_pen), Qt::white);
    }
    if (!inside) {
        // Cut to the square: the sides moved lie beyond any window anyway.
        box = box.intersected(QRectF(-kCoordinateLimit, -kCoordinateLimit, 2 * kCoordinateLimit,
                                     2 * kCoordinateLimit));
        if (box.isEmpty()) {
            return;
        }
    }
    if (shape == Shape::Rectangle) {
        m_painter.drawRect(box);
    } else {
        m_painter.drawEllipse(box);
    }
}

void PainterSurface::TextOutAt(int x, int y, const std::string& text) {
    if (text.empty() || !Inside(x) || !Inside(y)) {
        return;
    }
    const QString line = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    if (!m_font) {
        m_font = QImageSurface::TextFont();
    }
    // The same box as the window's: the advance and the line height, widened
    // to any ink that overhangs them.
    const QFontMetrics metrics(*m_font);
    const QRect ink = metrics.boundingRect(line).translated(0, metrics.ascent());
    const QRect cell = QRect(0, 0, metrics.horizontalAdvance(line), metrics.height()) | ink;
    m_painter.fillRect(cell.translated(x, y), Qt::white);
    m_painter.setPen(Qt::black);
    m_painter.setFont(*m_font);
    m_painter.drawText(QPointF(x, y + metrics.ascent()), line);
}

void PainterSurface::MessageBeep(BeepType) {}

void PainterSurface::Sleep(int) {}

}  // namespace tarvel
