#pragma once
// The drawing surface on a QPainter, for vector figures: an SVG generator, a
// PDF writer or a printer. Every call becomes one or two of the painter's
// vector elements at the same coordinates, so a figure looks like the window.
//
// Supports: solid pens of any width from 1 to 64 and the 1-pixel dot pen as a
// 3-on 3-off dash pattern over a white line (the window's gaps are white);
// lines without their end pixel (a 1-pixel line covers the pixels it steps
// over from the start's edge; a wider one is centred as the window thickens
// it, with square caps for its end blocks); rectangles and ellipses outlined
// in the pen inside left..right-1 x top..bottom-1 and filled white; black text
// in the window's monospace font (QImageSurface::TextFont) on an opaque white
// box, kept as text.
// Not supported: pixel-exact output (edges follow the painter's own
// rasteriser or the viewer's); a dash pattern that counts pixels along the
// major axis (the painter measures along the line); the window's widening of
// slanted wide lines (a wide line keeps the pen's width across it); ellipses
// and text reaching beyond 2^20 pixels (left out; lines and rectangles are
// cut there). MessageBeep and Sleep do nothing: a figure is the finished
// drawing.
//
// Coordinates are the window's logical pixels; the painter's transform maps
// them onto the device (a page, a scaled printer).

#include <QFont>
#include <optional>

#include "surface.h"

class QPainter;

namespace tarvel {

class PainterSurface : public Surface {
  public:
    // Draws on `painter`, which must be active and outlive the surface. Turns
    // antialiasing on and leaves the rest of its state to the calls.
    explicit PainterSurface(QPainter& painter);

    void SelectStockObject(StockObject object) override;
    void SelectObject(const Pen& pen) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Rectangle(int left, int top, int right, int bottom) override;
    void Ellipse(int left, int top, int right, int bottom) override;
    void TextOutAt(int x, int y, const std::string& text) override;
    void MessageBeep(BeepType type) override;
    void Sleep(int milliseconds) override;

  private:
    enum class Shape { Rectangle, Ellipse };
    void DrawShape(Shape shape, int left, int top, int right, int bottom);

    QPainter& m_painter;
    std::optional<QFont> m_font;  // made at the first text
    Pen m_pen;
    int m_x = 0;  // current position
    int m_y = 0;
};

}  // namespace tarvel
