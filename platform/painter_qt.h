#pragma once
// The Painter (paint/painter.h) on a QPainter: the desktop's backend of the
// pictures of the orbit diagram, the explorer and the cascade table.
//
// Supports every Painter call. Coordinates that are whole numbers go through
// QPainter's integer overloads (the windows' integer rectangles and lines, as
// they were always drawn); others through its floating-point ones. Text is
// drawn in the QPainter's font; its metrics come from the metrics handed in
// (the painter's own by default: a figure measures on its device). Pen and
// brush start as the QPainter's; Save and Restore are the QPainter's, clip
// included.

#include <QFontMetrics>
#include <QPainter>

#include "painter.h"

namespace tarvel {

class QtPainter final : public Painter {
  public:
    explicit QtPainter(QPainter& painter);
    QtPainter(QPainter& painter, const QFontMetrics& metrics);

    int TextWidth(const std::string& text) const override;
    int TextHeight() const override;
    int TextAscent() const override;
    std::string ElidedText(const std::string& text, int width) const override;
    bool PixelDevice() const override;

    void Save() override;
    void Restore() override;
    void SetPen(const PaintPen& pen) override;
    void SetBrush(const PaintBrush& brush) override;
    void SetAntialiasing(bool on) override;
    void ClipRect(const PaintRect& rect) override;
    void FillRect(const PaintRect& rect, PaintColour colour) override;
    void DrawLine(PaintPoint from, PaintPoint to) override;
    void DrawPolyline(std::span<const PaintPoint> points) override;
    void DrawPolygon(std::span<const PaintPoint> points) override;
    void DrawRect(const PaintRect& rect) override;
    void DrawEllipse(PaintPoint centre, double radiusX, double radiusY) override;
    void DrawPie(const PaintRect& box, double startDegrees, double spanDegrees) override;
    void DrawImage(const PaintRect& target, const PaintImageView& image, PixelRect source) override;
    void DrawTextIn(const PaintRect& box, TextAlign align, const std::string& text) override;
    void DrawTextAt(PaintPoint baseline, const std::string& text) override;

  private:
    QPainter& m_painter;
    QFontMetrics m_metrics;
};

QColor ToQColor(PaintColour colour);
PaintColour ToPaintColour(const QColor& colour);
PaintRect ToPaintRect(const QRect& rect);
PaintRect ToPaintRect(const QRectF& rect);
// The image's pixels without a copy: valid while `image` lives unchanged.
// Empty for a null image or one of another format than (A)RGB32.
PaintImageView ViewOf(const QImage& image);

}  // namespace tarvel
