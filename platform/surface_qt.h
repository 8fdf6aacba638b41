#pragma once
// The drawing surface on a QImage, with the device context's conventions.
//
// Supports: 1- and 2-pixel solid pens, the 1-pixel dot pen (3 on, 3 off, gaps
// white), lines without their end pixel, rectangles and ellipses outlined in
// the pen and filled white, black text on an opaque white box. Lines, shapes
// and their clipping are computed in integers and written straight into the
// image (antialiasing never applies); only text goes through QPainter.
// MessageBeep and Sleep do nothing here: the plot window plays them from the
// recorded display list.
//
// Device pixel ratio: coordinates are logical pixels; each logical pixel fills
// its block of device pixels and text is drawn at the full resolution.

#include <QFont>
#include <QImage>
#include <cstdint>
#include <optional>

#include "surface.h"

namespace tarvel {

class QImageSurface : public Surface {
  public:
    // Draws on `image`, whose device pixels are `devicePixelRatio` times the
    // logical ones (a ratio outside 1/16..16 counts as 1). The image is read
    // afresh by every call; one that is not 32-bit RGB is converted first.
    explicit QImageSurface(QImage& image, double devicePixelRatio = 1.0);

    void SelectStockObject(StockObject object) override;
    void SelectObject(const Pen& pen) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Rectangle(int left, int top, int right, int bottom) override;
    void Ellipse(int left, int top, int right, int bottom) override;
    void TextOutAt(int x, int y, const std::string& text) override;
    void MessageBeep(BeepType type) override;
    void Sleep(int milliseconds) override;

    // The window's default font: DejaVu Sans Mono, else the system's fixed
    // font, 13 pixels high, so the values listing's columns stay aligned.
    // Needs a QGuiApplication.
    static QFont TextFont();

    // The image's size in logical pixels, the last ones possibly in part.
    int LogicalWidth() const;
    int LogicalHeight() const;

  private:
    void DrawShape(bool ellipse, int left, int top, int right, int bottom);

    QImage& m_image;
    double m_ratio = 1.0;
    std::optional<QFont> m_font;  // made at the first text
    Pen m_pen;
    int m_x = 0;  // current position
    int m_y = 0;
};

}  // namespace tarvel
