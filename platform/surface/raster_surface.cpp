// The RGBA buffer surface: lines and shapes by the pixel rules the desktop's
// QImage surface shares (pixel_shapes.h, wide_line.h), into a plain buffer.
#include "raster_surface.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "pixel_shapes.h"
#include "wide_line.h"

namespace tarvel {

namespace {

using Int64 = std::int64_t;

constexpr RgbaPixel kWhite = 0xffffffffu;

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
    const int x0 = m_x;
    const int y0 = m_y;
    m_x = x;
    m_y = y;
    const RgbaPixel color = FromColorRef(m_pen.color);
    const int width = SurfacePenWidth(m_pen);
    if (width > 1) {
        RasteriseWideLine(x0, y0, x, y, width, WideLineClip{0, 0, m_width, m_height},
                          [&](Int64 row, Int64 from, Int64 to) { FillSpan(from, to, row, color); });
        return;
    }
    RasteriseThinLine(x0, y0, x, y, m_pen.style == PenStyle::Dot, m_width, m_height,
                      [&](Int64 row, Int64 from, Int64 to, PixelInk ink) {
                          FillSpan(from, to, row, ink == PixelInk::Pen ? color : kWhite);
                      });
}

void RasterSurface::DrawShape(bool ellipse, int left, int top, int right, int bottom) {
    const RgbaPixel color = FromColorRef(m_pen.color);
    RasteriseShape(ellipse, left, top, right, bottom, SurfacePenWidth(m_pen), m_height,
                   [&](Int64 row, Int64 from, Int64 to, PixelInk ink) {
                       FillSpan(from, to, row, ink == PixelInk::Pen ? color : kWhite);
                   });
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
