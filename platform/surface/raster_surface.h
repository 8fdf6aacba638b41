#pragma once
// The drawing surface on a plain RGBA pixel buffer, for front ends without Qt
// (the browser page puts the buffer on a canvas in one call).
//
// Supports what the QImage surface supports, by the same integer rules:
// 1-pixel solid and dot pens (3 on, 3 off, gaps white), wide solid pens by
// wide_line.h, lines without their end pixel, rectangles and ellipses outlined
// in the pen and filled white. Text is not rasterised: each TextOutAt is kept
// as a TextItem in call order, for the front end to draw with its own font
// (black on an opaque white box). MessageBeep and Sleep do nothing here.
// One logical pixel is one buffer pixel (no device pixel ratio).
#include <cstdint>
#include <string>
#include <vector>

#include "surface.h"

namespace tarvel {

// A pixel as its bytes lie in memory on a little-endian machine: R, G, B, A,
// the order of a canvas's ImageData.
using RgbaPixel = std::uint32_t;

struct TextItem {
    int x = 0;
    int y = 0;
    std::string text;
    friend bool operator==(const TextItem&, const TextItem&) = default;
};

class RasterSurface : public Surface {
  public:
    // A white width x height buffer; sizes below 0 count as 0, and each side is
    // capped at kMaxSide.
    RasterSurface(int width, int height);

    static constexpr int kMaxSide = 8192;

    void SelectStockObject(StockObject object) override;
    void SelectObject(const Pen& pen) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Rectangle(int left, int top, int right, int bottom) override;
    void Ellipse(int left, int top, int right, int bottom) override;
    void TextOutAt(int x, int y, const std::string& text) override;
    void MessageBeep(BeepType type) override;
    void Sleep(int milliseconds) override;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Row by row from the top-left, Width() pixels a row.
    const std::vector<RgbaPixel>& Pixels() const { return m_pixels; }
    const std::vector<TextItem>& Texts() const { return m_texts; }

    // The buffer's pixel for a COLORREF (0x00BBGGRR), fully opaque.
    static RgbaPixel FromColorRef(ColorRef color) { return color | 0xff000000u; }

  private:
    void FillSpan(std::int64_t x0, std::int64_t x1, std::int64_t y, RgbaPixel color);
    void DrawShape(bool ellipse, int left, int top, int right, int bottom);

    int m_width = 0;
    int m_height = 0;
    std::vector<RgbaPixel> m_pixels;
    std::vector<TextItem> m_texts;
    Pen m_pen;
    int m_x = 0;  // current position
    int m_y = 0;
};

}  // namespace tarvel
