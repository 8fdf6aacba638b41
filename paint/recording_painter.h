#pragma once
// A Painter that keeps every call as a value (display_list.h). It draws
// nothing; the text metrics it answers with are those of the backend the
// list is meant for, handed in, so the picture lays its text out as it will
// be drawn.

#include "display_list.h"
#include "painter.h"

namespace tarvel {

class RecordingPainter final : public Painter {
  public:
    // `metrics` must outlive the painter.
    RecordingPainter(const TextMetrics& metrics, bool pixelDevice = true)
        : m_metrics(metrics), m_pixelDevice(pixelDevice) {}

    const DisplayList& List() const { return m_list; }
    DisplayList TakeList() { return std::move(m_list); }

    int TextWidth(const std::string& text) const override { return m_metrics.TextWidth(text); }
    int TextHeight() const override { return m_metrics.TextHeight(); }
    int TextAscent() const override { return m_metrics.TextAscent(); }
    std::string ElidedText(const std::string& text, int width) const override {
        return m_metrics.ElidedText(text, width);
    }
    bool PixelDevice() const override { return m_pixelDevice; }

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
    const TextMetrics& m_metrics;
    bool m_pixelDevice;
    DisplayList m_list;
    // The last image copied, so that pieces of one picture share a copy.
    const std::uint32_t* m_lastPixels = nullptr;
    std::shared_ptr<const PaintImage> m_lastImage;
};

}  // namespace tarvel
