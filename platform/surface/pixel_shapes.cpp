#include "pixel_shapes.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "wide_line.h"

namespace tarvel {

namespace {

using Int64 = std::int64_t;
using UInt64 = std::uint64_t;

constexpr Int64 kExactEllipse = 1 << 15;  // up to here the span test is exact in 64 bits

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

struct Span {
    Int64 lo = 0;
    Int64 hi = -1;  // empty when hi < lo
};

// The pixels of row y inside the shape bounded by left..right-1 x top..bottom-1.
// An ellipse holds the pixels whose centres lie inside the ellipse inscribed in
// the bounding box: with x2 = 2x + 1 - (left + right), y2 likewise, w and h the
// box's size, (x2 / w)^2 + (y2 / h)^2 <= 1.
Span ShapeSpan(bool ellipse, Int64 left, Int64 top, Int64 right, Int64 bottom, Int64 y) {
    if (y < top || y >= bottom || right <= left) {
        return {};
    }
    if (!ellipse) {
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

}  // namespace

int SurfacePenWidth(const Pen& pen) {
    return std::clamp(pen.width, 1, kWideLineMaxWidth);
}

// Only the steps whose major coordinate lies inside the clip are visited; the
// minor coordinate is computed from the whole line, so clipping moves no pixel.
void RasteriseThinLine(int x0, int y0, int x1, int y1, bool dotted, int clipWidth, int clipHeight,
                       const PixelSpanSink& pixels) {
    const Int64 dx = Int64{x1} - x0;
    const Int64 dy = Int64{y1} - y0;
    if (dx == 0 && dy == 0) {
        return;
    }
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const Int64 major0 = xMajor ? x0 : y0;
    const Int64 minor0 = xMajor ? y0 : x0;
    const Int64 majorDelta = xMajor ? dx : dy;
    const Int64 minorDelta = xMajor ? dy : dx;
    const Int64 n = std::abs(majorDelta);
    const Int64 limit = xMajor ? clipWidth : clipHeight;
    const Int64 minorLimit = xMajor ? clipHeight : clipWidth;

    Int64 first = 0;
    Int64 last = n - 1;
    if (majorDelta > 0) {
        first = std::max(first, -major0);
        last = std::min(last, limit - 1 - major0);
    } else {
        first = std::max(first, major0 - (limit - 1));
        last = std::min(last, major0);
    }
    const Int64 direction = majorDelta > 0 ? 1 : -1;
    for (Int64 i = first; i <= last; ++i) {
        const Int64 major = major0 + direction * i;
        const Int64 minor = minor0 + MinorOffset(i, minorDelta, n);
        if (minor < 0 || minor >= minorLimit) {
            continue;
        }
        const PixelInk ink = dotted && i % 6 >= 3 ? PixelInk::White : PixelInk::Pen;
        if (xMajor) {
            pixels(minor, major, major, ink);
        } else {
            pixels(major, minor, minor, ink);
        }
    }
}

void RasteriseShape(bool ellipse, int left, int top, int right, int bottom, int penWidth,
                    int clipHeight, const PixelSpanSink& spans) {
    Int64 l = left;
    Int64 t = top;
    Int64 r = right;
    Int64 b = bottom;
    if (l > r) {
        std::swap(l, r);
    }
    if (t > b) {
        std::swap(t, b);
    }
    if (!ellipse && (r - l < 2 || b - t < 2)) {
        return;
    }
    const Int64 width = penWidth;
    const Int64 firstRow = std::max<Int64>(t, 0);
    const Int64 lastRow = std::min<Int64>(b - 1, Int64{clipHeight} - 1);
    for (Int64 y = firstRow; y <= lastRow; ++y) {
        const Span span = ShapeSpan(ellipse, l, t, r, b, y);
        if (span.hi < span.lo) {
            continue;
        }
        // Spans widen toward the middle row and narrow beyond it, so the rows
        // 1 and `width` away bound every row in between.
        Span inner{span.lo + width, span.hi - width};
        for (const Int64 other : {y - 1, y + 1, y - width, y + width}) {
            const Span adjacent = ShapeSpan(ellipse, l, t, r, b, other);
            inner.lo = std::max(inner.lo, adjacent.lo);
            inner.hi = std::min(inner.hi, adjacent.hi);
        }
        if (inner.hi < inner.lo) {
            spans(y, span.lo, span.hi, PixelInk::Pen);
            continue;
        }
        spans(y, span.lo, inner.lo - 1, PixelInk::Pen);
        spans(y, inner.lo, inner.hi, PixelInk::White);
        spans(y, inner.hi + 1, span.hi, PixelInk::Pen);
    }
}

}  // namespace tarvel
