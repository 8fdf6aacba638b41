#include "surface_qt.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

using Int64 = std::int64_t;
using UInt64 = std::uint64_t;

constexpr QRgb kWhite = 0xffffffffu;
constexpr int kMaxPenWidth = 64;          // beyond any pen the renderers make
constexpr Int64 kExactEllipse = 1 << 15;  // up to here the span test is exact in 64 bits
constexpr int kTextPixelSize = 13;

QRgb ToQRgb(ColorRef color) {
    return qRgb(static_cast<int>(color & 0xffu), static_cast<int>(color >> 8 & 0xffu),
                static_cast<int>(color >> 16 & 0xffu));
}

// The minor-axis offset of pixel `i` of a line that moves `delta` over `n`
// steps (|delta| <= n, 0 <= i < n): i * delta / n rounded to nearest, an exact
// half going to the smaller coordinate. Unsigned magnitudes keep the product
// of two 32-bit spans inside 64 bits.
Int64 MinorOffset(Int64 i, Int64 delta, Int64 n) {
    const UInt64 divisor = static_cast<UInt64>(n);
    const UInt64 product = static_cast<UInt64>(i) * static_cast<UInt64>(delta < 0 ? -delta : delta);
    const Int64 quotient = static_cast<Int64>(product / divisor);
    const UInt64 remainder = product % divisor;
    if (delta >= 0) {
        return quotient + (2 * remainder > divisor ? 1 : 0);
    }
    if (remainder == 0) {
        return -quotient;
    }
    // -(quotient + remainder / n) = -(quotient + 1) + (n - remainder) / n
    return -(quotient + 1) + (2 * (divisor - remainder) > divisor ? 1 : 0);
}

}  // namespace

QImageSurface::QImageSurface(QImage& image, double devicePixelRatio) : m_image(image) {
    if (std::isfinite(devicePixelRatio) && devicePixelRatio >= 1.0 / 16 && devicePixelRatio <= 16) {
        m_ratio = devicePixelRatio;
    }
    const QImage::Format format = m_image.format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied) {
        m_image = m_image.convertToFormat(QImage::Format_RGB32);
    }
    m_width = static_cast<int>(std::ceil(m_image.width() / m_ratio - 1e-9));
    m_height = static_cast<int>(std::ceil(m_image.height() / m_ratio - 1e-9));
}

void QImageSurface::SelectStockObject(StockObject object) {
    // The white brush is the only brush: every shape is filled white.
    if (object == BLACK_PEN) {
        m_pen = Pen{};
    }
}

void QImageSurface::SelectObject(const Pen& pen) {
    m_pen = pen;
}

void QImageSurface::MoveTo(int x, int y) {
    m_x = x;
    m_y = y;
}

int QImageSurface::PenWidth() const {
    return std::clamp(m_pen.width, 1, kMaxPenWidth);
}

// Steps along the major axis from the start up to, not including, the end.
// Only the steps whose major coordinate lies on the image are visited; the
// minor coordinate is computed from the whole line, so clipping moves no pixel.
// A wider pen thickens toward smaller coordinates (width 2: the row above, or
// the column to the left) and caps both end points with a width x width square.
void QImageSurface::LineTo(int x, int y) {
    const Int64 x0 = m_x;
    const Int64 y0 = m_y;
    m_x = x;
    m_y = y;
    const Int64 dx = Int64{x} - x0;
    const Int64 dy = Int64{y} - y0;
    if (dx == 0 && dy == 0) {
        return;
    }
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const Int64 major0 = xMajor ? x0 : y0;
    const Int64 minor0 = xMajor ? y0 : x0;
    const Int64 majorDelta = xMajor ? dx : dy;
    const Int64 minorDelta = xMajor ? dy : dx;
    const Int64 n = std::abs(majorDelta);
    const Int64 limit = xMajor ? m_width : m_height;

    Int64 first = 0;
    Int64 last = n - 1;
    if (majorDelta > 0) {
        first = std::max(first, -major0);
        last = std::min(last, limit - 1 - major0);
    } else {
        first = std::max(first, major0 - (limit - 1));
        last = std::min(last, major0);
    }

    const Int64 width = PenWidth();
    const Int64 back = width / 2;
    const bool dotted = m_pen.style == PS_DOT && width == 1;
    const QRgb color = ToQRgb(m_pen.color);
    const Int64 direction = majorDelta > 0 ? 1 : -1;
    for (Int64 i = first; i <= last; ++i) {
        const Int64 major = major0 + direction * i;
        const Int64 minor = minor0 + MinorOffset(i, minorDelta, n);
        const QRgb pixel = dotted && i % 6 >= 3 ? kWhite : color;
        if (xMajor) {
            FillBox(major, minor - back, major, minor - back + width - 1, pixel);
        } else {
            FillBox(minor - back, major, minor - back + width - 1, major, pixel);
        }
    }
    if (width > 1) {
        FillBox(x0 - back, y0 - back, x0 - back + width - 1, y0 - back + width - 1, color);
        FillBox(x - back, y - back, x - back + width - 1, y - back + width - 1, color);
    }
}

void QImageSurface::Rectangle(int left, int top, int right, int bottom) {
    DrawShape(Shape::Rectangle, left, top, right, bottom);
}

void QImageSurface::Ellipse(int left, int top, int right, int bottom) {
    DrawShape(Shape::Ellipse, left, top, right, bottom);
}

// The pixels of row y inside the shape bounded by left..right-1 x top..bottom-1.
// An ellipse holds the pixels whose centres lie inside the ellipse inscribed in
// the bounding box: with x2 = 2x + 1 - (left + right), y2 likewise, w and h the
// box's size, (x2 / w)^2 + (y2 / h)^2 <= 1.
QImageSurface::Span QImageSurface::ShapeSpan(Shape shape, Int64 left, Int64 top, Int64 right,
                                             Int64 bottom, Int64 y) {
    if (y < top || y >= bottom || right <= left) {
        return {};
    }
    if (shape == Shape::Rectangle) {
        return {left, right - 1};
    }
    const Int64 w = right - left;
    const Int64 h = bottom - top;
    const Int64 y2 = 2 * y + 1 - (top + bottom);  // |y2| < h
    const double wd = static_cast<double>(w);
    const double hd = static_cast<double>(h);
    const double y2d = static_cast<double>(y2);
    // m: the largest |x2| inside, of the parity of w + 1.
    Int64 m = static_cast<Int64>(std::floor(wd * std::sqrt((hd - y2d) * (hd + y2d)) / hd));
    m = std::clamp<Int64>(m, 0, w);
    if (w <= kExactEllipse && h <= kExactEllipse) {
        const Int64 bound = w * w * (h * h - y2 * y2);
        while (m < w && (m + 1) * (m + 1) * h * h <= bound) {
            ++m;
        }
        while (m > 0 && m * m * h * h > bound) {
            --m;
        }
    }
    if (((m + w + 1) & 1) != 0) {
        --m;
    }
    if (m < 0) {
        return {};
    }
    return {(left + right - 1 - m) / 2, (left + right - 1 + m) / 2};
}

// Outline in the pen: the shape's pixels within the pen's width of its edge,
// along the row or across rows (a 4-connected border for a 1-pixel pen);
// the rest in the white brush. Only the image's rows are visited.
void QImageSurface::DrawShape(Shape shape, Int64 left, Int64 top, Int64 right, Int64 bottom) {
    if (left > right) {
        std::swap(left, right);
    }
    if (top > bottom) {
        std::swap(top, bottom);
    }
    if (shape == Shape::Rectangle && (right - left < 2 || bottom - top < 2)) {
        return;
    }
    const Int64 width = PenWidth();
    const QRgb color = ToQRgb(m_pen.color);
    const Int64 firstRow = std::max<Int64>(top, 0);
    const Int64 lastRow = std::min<Int64>(bottom - 1, Int64{m_height} - 1);
    for (Int64 y = firstRow; y <= lastRow; ++y) {
        const Span span = ShapeSpan(shape, left, top, right, bottom, y);
        if (span.hi < span.lo) {
            continue;
        }
        // Spans widen toward the middle row and narrow beyond it, so the rows
        // 1 and `width` away bound every row in between.
        Span inner{span.lo + width, span.hi - width};
        for (const Int64 other : {y - 1, y + 1, y - width, y + width}) {
            const Span adjacent = ShapeSpan(shape, left, top, right, bottom, other);
            inner.lo = std::max(inner.lo, adjacent.lo);
            inner.hi = std::min(inner.hi, adjacent.hi);
        }
        if (inner.hi < inner.lo) {
            FillSpan(span.lo, span.hi, y, color);
            continue;
        }
        FillSpan(span.lo, inner.lo - 1, y, color);
        FillSpan(inner.lo, inner.hi, y, kWhite);
        FillSpan(inner.hi + 1, span.hi, y, color);
    }
}

void QImageSurface::TextOut(int x, int y, const std::string& text) {
    if (text.empty()) {
        return;
    }
    const QString line = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    if (!m_font) {
        m_font = TextFont();
    }
    const QFont& font = *m_font;
    const QFontMetrics metrics(font);
    // The box spans the advance and the line height, widened to any ink that
    // overhangs them, so no glyph pixel lands on what lies beneath.
    const QRect ink = metrics.boundingRect(line).translated(0, metrics.ascent());
    const QRect cell = QRect(0, 0, metrics.horizontalAdvance(line), metrics.height()) | ink;
    // Qt's rasterizer works in fixed point: keep far-away text out of it.
    if (Int64{x} + cell.left() >= m_width || Int64{y} + cell.top() >= m_height ||
        Int64{x} + cell.right() < 0 || Int64{y} + cell.bottom() < 0) {
        return;
    }
    QPainter painter(&m_image);
    const double scale = m_ratio / m_image.devicePixelRatio();
    painter.setWorldTransform(QTransform::fromScale(scale, scale));
    painter.fillRect(cell.translated(x, y), Qt::white);
    painter.setPen(Qt::black);
    painter.setFont(font);
    painter.drawText(QPoint(x, y + metrics.ascent()), line);
}

void QImageSurface::MessageBeep(BeepType) {}

void QImageSurface::Sleep(int) {}

QFont QImageSurface::TextFont() {
    const QString preferred = QStringLiteral("DejaVu Sans Mono");
    QFont font = QFontDatabase::hasFamily(preferred)
                     ? QFont(preferred)
                     : QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    // Grey edges only, so text looks the same on every screen and in tests.
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    font.setPixelSize(kTextPixelSize);
    return font;
}

int QImageSurface::DeviceEdge(Int64 logical, int deviceLimit) const {
    const Int64 device =
        m_ratio == 1.0 ? logical : std::llround(static_cast<double>(logical) * m_ratio);
    return static_cast<int>(std::clamp<Int64>(device, 0, deviceLimit));
}

void QImageSurface::FillBox(Int64 x0, Int64 y0, Int64 x1, Int64 y1, QRgb color) {
    x0 = std::max<Int64>(x0, 0);
    y0 = std::max<Int64>(y0, 0);
    x1 = std::min<Int64>(x1, Int64{m_width} - 1);
    y1 = std::min<Int64>(y1, Int64{m_height} - 1);
    if (x1 < x0 || y1 < y0) {
        return;
    }
    const int left = DeviceEdge(x0, m_image.width());
    const int right = DeviceEdge(x1 + 1, m_image.width());
    const int top = DeviceEdge(y0, m_image.height());
    const int bottom = DeviceEdge(y1 + 1, m_image.height());
    for (int row = top; row < bottom; ++row) {
        QRgb* pixels = reinterpret_cast<QRgb*>(m_image.scanLine(row));
        std::fill(pixels + left, pixels + right, color);
    }
}
