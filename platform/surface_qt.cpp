// The QImage surface's lines and shapes (pixel_shapes.h, wide_line.h),
// written straight into the image's pixels. Text is in surface_qt_text.cpp.
#include "surface_qt.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "pixel_shapes.h"
#include "wide_line.h"

namespace tarvel {

namespace {

using Int64 = std::int64_t;

constexpr QRgb kWhite = 0xffffffffu;

QRgb ToQRgb(ColorRef color) {
    return qRgb(static_cast<int>(color & 0xffu), static_cast<int>(color >> 8 & 0xffu),
                static_cast<int>(color >> 16 & 0xffu));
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
    const int x0 = m_x;
    const int y0 = m_y;
    m_x = x;
    m_y = y;
    const PixelTarget target(m_image, m_ratio);
    const QRgb color = ToQRgb(m_pen.color);
    const int width = SurfacePenWidth(m_pen);
    if (width > 1) {
        RasteriseWideLine(
            x0, y0, x, y, width, WideLineClip{0, 0, target.Width(), target.Height()},
            [&](Int64 row, Int64 from, Int64 to) { target.FillSpan(from, to, row, color); });
        return;
    }
    RasteriseThinLine(x0, y0, x, y, m_pen.style == PenStyle::Dot, target.Width(), target.Height(),
                      [&](Int64 row, Int64 from, Int64 to, PixelInk ink) {
                          target.FillSpan(from, to, row, ink == PixelInk::Pen ? color : kWhite);
                      });
}

void QImageSurface::Rectangle(int left, int top, int right, int bottom) {
    DrawShape(false, left, top, right, bottom);
}

void QImageSurface::Ellipse(int left, int top, int right, int bottom) {
    DrawShape(true, left, top, right, bottom);
}

void QImageSurface::DrawShape(bool ellipse, int left, int top, int right, int bottom) {
    const PixelTarget target(m_image, m_ratio);
    const QRgb color = ToQRgb(m_pen.color);
    RasteriseShape(ellipse, left, top, right, bottom, SurfacePenWidth(m_pen), target.Height(),
                   [&](Int64 row, Int64 from, Int64 to, PixelInk ink) {
                       target.FillSpan(from, to, row, ink == PixelInk::Pen ? color : kWhite);
                   });
}

void QImageSurface::MessageBeep(BeepType) {}

void QImageSurface::Sleep(int) {}

}  // namespace tarvel
