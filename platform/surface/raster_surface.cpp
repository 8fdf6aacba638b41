// The RGBA buffer surface's lines and shapes, in integers, pixel for pixel by
// the rules the desktop's QImage surface follows.
#include "raster_surface.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "wide_line.h"

namespace tarvel {

namespace {

using Int64 = std::int64_t;
using UInt64 = std::uint64_t;

constexpr RgbaPixel kWhite = 0xffffffffu;
constexpr int kMaxPenWidth = 64;
constexpr Int64 kExactEllipse = 1 << 15;  // up to here the span test is exact in 64 bits

// The minor-axis offset of pixel `i` of a line that moves `delta` over `n`
// steps: i * delta / n rounded to nearest, an exact half going to the smaller
// coordinate, in unsigned magnitudes so the product stays inside 64 bits.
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
    return -(quotient + 1) + (2 * (divisor - remainder) > divisor ? 1 : 0);
}

struct Span {
    Int64 lo = 0;
    Int64 hi = -1;  // empty when hi < lo
};

// Row y of the shape bounded by left..right-1 x top..bottom-1; an ellipse
// holds the pixels whose centres lie inside the inscribed ellipse.
Span ShapeSpan(bool ellipse, Int64 left, Int64 top, Int64 right, Int64 bottom, Int64 y) {
    if (y < top || y >= bottom || right <= left) {
        return {};
    }
    if (!ellipse) {
        return {left, right - 1};
    }
    const Int64 w = right - left;
    const Int64 h = bottom - top;
    const Int64 y2 = 2 * y + 1 - (top + bottom);
    const double wd = static_cast<double>(w);
    const double hd = static_cast<double>(h);
    const double y2d = static_cast<double>(y2);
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

int Side(int size) {
    return std::clamp(size, 0, RasterSurface::kMaxSide);
}

}  // namespace

RasterSurface::RasterSurface(int width, int height)
    : m_width(Side(width)),
      m_height(Side(height)),
      m_pixels(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), kWhite) {}

void RasterSurface::FillSpan(Int64 x0, Int64 x1, Int64 y, RgbaPixel color) {
    if (y < 0 || y >= m_height) {
        return;
    }
    x0 = std::max<Int64>(x0, 0);
    x1 = std::min<Int64>(x1, Int64{m_width} - 1);
    if (x1 < x0) {
        return;
    }
    const auto row = m_pixels.begin() + static_cast<std::ptrdiff_t>(y * m_width);
    std::fill(row + static_cast<std::ptrdiff_t>(x0), row + static_cast<std::ptrdiff_t>(x1 + 1),
              color);
}

void RasterSurface::SelectStockObject(StockObject object) {
    // The white brush is the only brush: every shape is filled white.
    if (object == StockObject::BlackPen) {
        m_pen = Pen{};
    }
}

void RasterSurface::SelectObject(const Pen& pen) {
    m_pen = pen;
}

void RasterSurface::MoveTo(int x, int y) {
    m_x = x;
    m_y = y;
}

// A 1-pixel line steps along the major axis up to, not including, the end;
// only the steps on the buffer are visited, the minor coordinate computed from
// the whole line. Wider pens draw the device's wide line, end blocks included.
void RasterSurface::LineTo(int x, int y) {
    const Int64 x0 = m_x;
    const Int64 y0 = m_y;
    m_x = x;
    m_y = y;
    const int width = PenWidth(m_pen);
    const RgbaPixel color = FromColorRef(m_pen.color);
    if (width > 1) {
        RasteriseWideLine(static_cast<int>(x0), static_cast<int>(y0), x, y, width,
                          WideLineClip{0, 0, m_width, m_height},
                          [&](Int64 row, Int64 from, Int64 to) { FillSpan(from, to, row, color); });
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
    const bool dotted = m_pen.style == PenStyle::Dot;
    const Int64 direction = majorDelta > 0 ? 1 : -1;
    for (Int64 i = first; i <= last; ++i) {
        const Int64 major = major0 + direction * i;
        const Int64 minor = minor0 + MinorOffset(i, minorDelta, n);
        const RgbaPixel pixel = dotted && i % 6 >= 3 ? kWhite : color;
        if (xMajor) {
            FillSpan(major, major, minor, pixel);
        } else {
            FillSpan(minor, minor, major, pixel);
        }
    }
}

// Outline in the pen: the shape's pixels within the pen's width of its edge,
// along the row or across rows; the rest in the white brush.
void RasterSurface::DrawShape(bool ellipse, Int64 left, Int64 top, Int64 right, Int64 bottom) {
    if (left > right) {
        std::swap(left, right);
    }
    if (top > bottom) {
        std::swap(top, bottom);
    }
    if (!ellipse && (right - left < 2 || bottom - top < 2)) {
        return;
    }
    const Int64 width = PenWidth(m_pen);
    const RgbaPixel color = FromColorRef(m_pen.color);
    const Int64 firstRow = std::max<Int64>(top, 0);
    const Int64 lastRow = std::min<Int64>(bottom - 1, Int64{m_height} - 1);
    for (Int64 y = firstRow; y <= lastRow; ++y) {
        const Span span = ShapeSpan(ellipse, left, top, right, bottom, y);
        if (span.hi < span.lo) {
            continue;
        }
        Span inner{span.lo + width, span.hi - width};
        for (const Int64 other : {y - 1, y + 1, y - width, y + width}) {
            const Span adjacent = ShapeSpan(ellipse, left, top, right, bottom, other);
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

void RasterSurface::Rectangle(int left, int top, int right, int bottom) {
    DrawShape(false, left, top, right, bottom);
}

void RasterSurface::Ellipse(int left, int top, int right, int bottom) {
    DrawShape(true, left, top, right, bottom);
}

void RasterSurface::TextOutAt(int x, int y, const std::string& text) {
    if (!text.empty()) {
        m_texts.push_back({x, y, text});
    }
}

void RasterSurface::MessageBeep(BeepType) {}

void RasterSurface::Sleep(int) {}

}  // namespace tarvel
