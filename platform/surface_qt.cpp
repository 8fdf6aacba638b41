// The QImage surface's lines and shapes, written straight into the image's
// pixels in integers. Text is in surface_qt_text.cpp.
#include "surface_qt.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "wide_line.h"

namespace tarvel {

namespace {

using Int64 = std::int64_t;
using UInt64 = std::uint64_t;

constexpr QRgb kWhite = 0xffffffffu;
constexpr int kMaxPenWidth = 64;          // beyond any pen the renderers make
constexpr Int64 kExactEllipse = 1 << 15;  // up to here the span test is exact in 64 bits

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

// The image's pixels are written as 32-bit values: any other format is
// converted first.
void EnsureRgb32(QImage& image) {
    const QImage::Format format = image.format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied) {
        image = image.convertToFormat(QImage::Format_RGB32);
    }
}

// The logical pixels that cover the image, the last one possibly in part.
int LogicalExtent(int devicePixels, double ratio) {
    return static_cast<int>(std::ceil(devicePixels / ratio - 1e-9));
}

// Writes logical pixels into the image's 32-bit buffer, clipped to it; each
// logical pixel fills its block of device pixels. Made once per primitive, so
// the image is detached and measured once, not for every pixel, and always as
// it is now.
class PixelTarget {
  public:
    PixelTarget(QImage& image, double ratio) : m_ratio(ratio) {
        EnsureRgb32(image);
        m_bits = reinterpret_cast<QRgb*>(image.bits());
        m_stride = image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
        m_deviceWidth = image.width();
        m_deviceHeight = image.height();
        m_width = LogicalExtent(m_deviceWidth, ratio);
        m_height = LogicalExtent(m_deviceHeight, ratio);
    }

    // Logical columns x0..x1 of rows y0..y1, both inclusive.
    void FillBox(Int64 x0, Int64 y0, Int64 x1, Int64 y1, QRgb color) const {
        x0 = std::max<Int64>(x0, 0);
        y0 = std::max<Int64>(y0, 0);
        x1 = std::min<Int64>(x1, Int64{m_width} - 1);
        y1 = std::min<Int64>(y1, Int64{m_height} - 1);
        if (x1 < x0 || y1 < y0) {
            return;
        }
        const Int64 left = DeviceEdge(x0, m_deviceWidth);
        const Int64 right = DeviceEdge(x1 + 1, m_deviceWidth);
        const Int64 top = DeviceEdge(y0, m_deviceHeight);
        const Int64 bottom = DeviceEdge(y1 + 1, m_deviceHeight);
        for (Int64 row = top; row < bottom; ++row) {
            QRgb* line = m_bits + row * m_stride;
            std::fill(line + left, line + right, color);
        }
    }

    void FillSpan(Int64 x0, Int64 x1, Int64 y, QRgb color) const { FillBox(x0, y, x1, y, color); }

    int Width() const { return m_width; }
    int Height() const { return m_height; }

  private:
    Int64 DeviceEdge(Int64 logical, int deviceLimit) const {
        if (m_ratio == 1.0) {
            return std::min<Int64>(logical, deviceLimit);
        }
        const Int64 device = std::llround(static_cast<double>(logical) * m_ratio);
        return std::clamp<Int64>(device, 0, deviceLimit);
    }

    double m_ratio;
    QRgb* m_bits = nullptr;
    qsizetype m_stride = 0;  // in pixels
    int m_deviceWidth = 0;
    int m_deviceHeight = 0;
    int m_width = 0;  // logical
    int m_height = 0;
};

struct Span {
    Int64 lo = 0;
    Int64 hi = -1;  // empty when hi < lo
};

enum class ShapeKind { Rectangle, Ellipse };

// The pixels of row y inside the shape bounded by left..right-1 x top..bottom-1.
// An ellipse holds the pixels whose centres lie inside the ellipse inscribed in
// the bounding box: with x2 = 2x + 1 - (left + right), y2 likewise, w and h the
// box's size, (x2 / w)^2 + (y2 / h)^2 <= 1.
Span ShapeSpan(ShapeKind shape, Int64 left, Int64 top, Int64 right, Int64 bottom, Int64 y) {
    if (y < top || y >= bottom || right <= left) {
        return {};
    }
    if (shape == ShapeKind::Rectangle) {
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

int PenWidth(const Pen& pen) {
    return std::clamp(pen.width, 1, kMaxPenWidth);
}

// Outline in the pen: the shape's pixels within the pen's width of its edge,
// along the row or across rows (a 4-connected border for a 1-pixel pen);
// the rest in the white brush. Only the image's rows are visited.
void DrawShape(const PixelTarget& target, const Pen& pen, ShapeKind shape, Int64 left, Int64 top,
               Int64 right, Int64 bottom) {
    if (left > right) {
        std::swap(left, right);
    }
    if (top > bottom) {
        std::swap(top, bottom);
    }
    if (shape == ShapeKind::Rectangle && (right - left < 2 || bottom - top < 2)) {
        return;
    }
    const Int64 width = PenWidth(pen);
    const QRgb color = ToQRgb(pen.color);
    const Int64 firstRow = std::max<Int64>(top, 0);
    const Int64 lastRow = std::min<Int64>(bottom - 1, Int64{target.Height()} - 1);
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
            target.FillSpan(span.lo, span.hi, y, color);
            continue;
        }
        target.FillSpan(span.lo, inner.lo - 1, y, color);
        target.FillSpan(inner.lo, inner.hi, y, kWhite);
        target.FillSpan(inner.hi + 1, span.hi, y, color);
    }
}

}  // namespace

QImageSurface::QImageSurface(QImage& image, double devicePixelRatio) : m_image(image) {
    if (std::isfinite(devicePixelRatio) && devicePixelRatio >= 1.0 / 16 && devicePixelRatio <= 16) {
        m_ratio = devicePixelRatio;
    }
    EnsureRgb32(m_image);
}

int QImageSurface::LogicalWidth() const {
    return LogicalExtent(m_image.width(), m_ratio);
}

int QImageSurface::LogicalHeight() const {
    return LogicalExtent(m_image.height(), m_ratio);
}

void QImageSurface::SelectStockObject(StockObject object) {
    // The white brush is the only brush: every shape is filled white.
    if (object == StockObject::BlackPen) {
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

// A 1-pixel line steps along the major axis from the start up to, not
// including, the end. Only the steps whose major coordinate lies on the image
// are visited; the minor coordinate is computed from the whole line, so
// clipping moves no pixel. A wider pen draws the device's wide line (see
// wide_line.h), end blocks included, even for a line of no length.
void QImageSurface::LineTo(int x, int y) {
    const Int64 x0 = m_x;
    const Int64 y0 = m_y;
    m_x = x;
    m_y = y;
    const int width = PenWidth(m_pen);
    if (width > 1) {
        const PixelTarget target(m_image, m_ratio);
        const QRgb color = ToQRgb(m_pen.color);
        RasteriseWideLine(
            static_cast<int>(x0), static_cast<int>(y0), x, y, width,
            WideLineClip{0, 0, target.Width(), target.Height()},
            [&](Int64 row, Int64 from, Int64 to) { target.FillSpan(from, to, row, color); });
        return;
    }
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
    const PixelTarget target(m_image, m_ratio);
    const Int64 limit = xMajor ? target.Width() : target.Height();

    Int64 first = 0;
    Int64 last = n - 1;
    if (majorDelta > 0) {
        first = std::max(first, -major0);
        last = std::min(last, limit - 1 - major0);
    } else {
        first = std::max(first, major0 - (limit - 1));
        last = std::min(last, major0);
    }

    const bool dotted = m_pen.style == PenStyle::Dot;
    const QRgb color = ToQRgb(m_pen.color);
    const Int64 direction = majorDelta > 0 ? 1 : -1;
    for (Int64 i = first; i <= last; ++i) {
        const Int64 major = major0 + direction * i;
        const Int64 minor = minor0 + MinorOffset(i, minorDelta, n);
        const QRgb pixel = dotted && i % 6 >= 3 ? kWhite : color;
        if (xMajor) {
            target.FillBox(major, minor, major, minor, pixel);
        } else {
            target.FillBox(minor, major, minor, major, pixel);
        }
    }
}

void QImageSurface::Rectangle(int left, int top, int right, int bottom) {
    DrawShape(PixelTarget(m_image, m_ratio), m_pen, ShapeKind::Rectangle, left, top, right, bottom);
}

void QImageSurface::Ellipse(int left, int top, int right, int bottom) {
    DrawShape(PixelTarget(m_image, m_ratio), m_pen, ShapeKind::Ellipse, left, top, right, bottom);
}

void QImageSurface::MessageBeep(BeepType) {}

void QImageSurface::Sleep(int) {}

}  // namespace tarvel
