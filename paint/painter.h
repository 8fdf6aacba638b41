#pragma once
// The painting interface the windows' pictures are drawn through, so that the
// desktop (QPainter) and the page (an HTML canvas) draw one picture from one
// code. A few primitives close to both: state (pen, brush, antialiasing,
// clip, save/restore), strokes and fills of lines, polylines, polygons,
// rectangles, ellipses and pies, images scaled into a rectangle, and text
// with the backend's font and its metrics.
//
// Conventions: a stroke is drawn with the current pen and a fill with the
// current brush; FillRect fills with its own colour and ignores both. Pens
// without antialiasing follow the backend's rule for aliased lines (Qt's:
// DrawRect of x, y, w, h covers w + 1 by h + 1 pixels with a 1-pixel pen).
// ClipRect intersects the clip with the rectangle until the matching
// Restore. Text is UTF-8.

#include <span>
#include <string>

#include "paint_types.h"

namespace tarvel {

// The font's measures, in logical pixels, as the backend draws it.
class TextMetrics {
  public:
    virtual ~TextMetrics() = default;
    // How far the pen moves over `text`.
    virtual int TextWidth(const std::string& text) const = 0;
    // A line's height (ascent + descent) and ascent.
    virtual int TextHeight() const = 0;
    virtual int TextAscent() const = 0;
    // `text`, or as much of it as fits `width` followed by an ellipsis.
    virtual std::string ElidedText(const std::string& text, int width) const = 0;
};

class Painter : public TextMetrics {
  public:
    // True on a raster of device pixels (a screen, an image, a canvas); false
    // on a page (PDF, SVG, a printer), where a 0-width line is a hairline.
    virtual bool PixelDevice() const = 0;

    virtual void Save() = 0;
    virtual void Restore() = 0;
    virtual void SetPen(const PaintPen& pen) = 0;
    virtual void SetBrush(const PaintBrush& brush) = 0;
    virtual void SetAntialiasing(bool on) = 0;
    virtual void ClipRect(const PaintRect& rect) = 0;

    virtual void FillRect(const PaintRect& rect, PaintColour colour) = 0;
    virtual void DrawLine(PaintPoint from, PaintPoint to) = 0;
    virtual void DrawPolyline(std::span<const PaintPoint> points) = 0;
    virtual void DrawPolygon(std::span<const PaintPoint> points) = 0;
    virtual void DrawRect(const PaintRect& rect) = 0;
    virtual void DrawEllipse(PaintPoint centre, double radiusX, double radiusY) = 0;
    // The slice of the ellipse in `box` from `startDegrees` (0 at three
    // o'clock, counter-clockwise) over `spanDegrees`.
    virtual void DrawPie(const PaintRect& box, double startDegrees, double spanDegrees) = 0;
    // The `source` pixels of `image` scaled into `target`, without smoothing.
    virtual void DrawImage(const PaintRect& target, const PaintImageView& image,
                           PixelRect source) = 0;
    // Text in the pen's colour, aligned in `box` (which it may overflow).
    virtual void DrawTextIn(const PaintRect& box, TextAlign align, const std::string& text) = 0;
    // Text from `baseline`: its left end on the font's baseline.
    virtual void DrawTextAt(PaintPoint baseline, const std::string& text) = 0;
};

}  // namespace tarvel
