/*
 * Records painting calls as values in a list and plays such a list back onto another painter. Each
 * recording method appends one entry holding its own copy of the arguments, so the list does not
 * depend on the caller's buffers; images are copied too, and draws in a row from the same pixels
 * share one copy. Replay visits the entries in order and makes the matching call for each.
 */
#include "recording_painter.h"

namespace tarvel {

// Also empty when the stride is smaller than the width. Rows are packed: with width 3 and stride
// 4, row 1 starts at word 4 of the view and lands at word 3 of the copy.
PaintImage PaintImage::CopyOf(const PaintImageView& view) {
    PaintImage image;
    if (view.Empty() || view.stride < view.width) {
        return image;
    }
    image.width = view.width;
    image.height = view.height;
    image.opaque = view.opaque;
    // Each factor is widened first, so the product is not computed in int.
    image.pixels.reserve(static_cast<std::size_t>(view.width) *
                         static_cast<std::size_t>(view.height));
    for (int row = 0; row < view.height; ++row) {
        const std::uint32_t* line =
            view.pixels + static_cast<std::size_t>(row) * static_cast<std::size_t>(view.stride);
        image.pixels.insert(image.pixels.end(), line, line + view.width);
    }
    return image;
}

// Calls are stored as they come: setting the same pen twice gives two entries, and Save and
// Restore are not matched up here.
void RecordingPainter::Save() {
    m_list.emplace_back(paint_op::Save{});
}

void RecordingPainter::Restore() {
    m_list.emplace_back(paint_op::Restore{});
}

void RecordingPainter::SetPen(const PaintPen& pen) {
    m_list.emplace_back(paint_op::SetPen{pen});
}

void RecordingPainter::SetBrush(const PaintBrush& brush) {
    m_list.emplace_back(paint_op::SetBrush{brush});
}

void RecordingPainter::SetAntialiasing(bool on) {
    m_list.emplace_back(paint_op::SetAntialiasing{on});
}

void RecordingPainter::ClipRect(const PaintRect& rect) {
    m_list.emplace_back(paint_op::ClipRect{rect});
}

void RecordingPainter::FillRect(const PaintRect& rect, PaintColour colour) {
    m_list.emplace_back(paint_op::FillRect{rect, colour});
}

void RecordingPainter::DrawLine(PaintPoint from, PaintPoint to) {
    m_list.emplace_back(paint_op::Line{from, to});
}

void RecordingPainter::DrawPolyline(std::span<const PaintPoint> points) {
    // The span only borrows its points, so they are copied into a vector the entry owns.
    m_list.emplace_back(paint_op::Polyline{{points.begin(), points.end()}});
}

void RecordingPainter::DrawPolygon(std::span<const PaintPoint> points) {
    m_list.emplace_back(paint_op::Polygon{{points.begin(), points.end()}});
}

void RecordingPainter::DrawRect(const PaintRect& rect) {
    m_list.emplace_back(paint_op::Rect{rect});
}

void RecordingPainter::DrawEllipse(PaintPoint centre, double radiusX, double radiusY) {
    m_list.emplace_back(paint_op::Ellipse{centre, radiusX, radiusY});
}

void RecordingPainter::DrawPie(const PaintRect& box, double startDegrees, double spanDegrees) {
    m_list.emplace_back(paint_op::Pie{box, startDegrees, spanDegrees});
}

void RecordingPainter::DrawImage(const PaintRect& target, const PaintImageView& image,
                                 PixelRect source) {
    // An empty image leaves no entry, so the list can be shorter than the number of calls.
    if (image.Empty()) {
        return;
    }
    // The pieces of a stretched preview come from one picture: one copy.
    if (image.pixels != m_lastPixels || !m_lastImage || m_lastImage->width != image.width ||
        m_lastImage->height != image.height) {
        // Reached when the pixel address or the size differs from the last draw. Only one image is
        // remembered, so drawing A, B, A makes three copies. Earlier entries hold their own share,
        // so replacing this pointer leaves them intact.
        m_lastImage = std::make_shared<const PaintImage>(PaintImage::CopyOf(image));
        m_lastPixels = image.pixels;
    }
    // The whole image is kept, not just `source`, which is what lets pieces with different sources
    // share it.
    m_list.emplace_back(paint_op::Image{target, m_lastImage, source});
}

void RecordingPainter::DrawTextIn(const PaintRect& box, TextAlign align, const std::string& text) {
    m_list.emplace_back(paint_op::Text{box, align, text});
}

void RecordingPainter::DrawTextAt(PaintPoint baseline, const std::string& text) {
    m_list.emplace_back(paint_op::TextAt{baseline, text});
}

namespace {

// std::visit needs an overload for each alternative of PaintOp, so a new call does not compile
// until it is handled here.
struct ReplayOne {
    Painter& painter;
    void operator()(const paint_op::Save&) const { painter.Save(); }
    void operator()(const paint_op::Restore&) const { painter.Restore(); }
    void operator()(const paint_op::SetPen& op) const { painter.SetPen(op.pen); }
    void operator()(const paint_op::SetBrush& op) const { painter.SetBrush(op.brush); }
    void operator()(const paint_op::SetAntialiasing& op) const { painter.SetAntialiasing(op.on); }
    void operator()(const paint_op::ClipRect& op) const { painter.ClipRect(op.rect); }
    void operator()(const paint_op::FillRect& op) const { painter.FillRect(op.rect, op.colour); }
    void operator()(const paint_op::Line& op) const { painter.DrawLine(op.from, op.to); }
    void operator()(const paint_op::Polyline& op) const { painter.DrawPolyline(op.points); }
    void operator()(const paint_op::Polygon& op) const { painter.DrawPolygon(op.points); }
    void operator()(const paint_op::Rect& op) const { painter.DrawRect(op.rect); }
    void operator()(const paint_op::Ellipse& op) const {
        painter.DrawEllipse(op.centre, op.radiusX, op.radiusY);
    }
    void operator()(const paint_op::Pie& op) const {
        painter.DrawPie(op.box, op.startDegrees, op.spanDegrees);
    }
    void operator()(const paint_op::Image& op) const {
        // A default-made Image entry holds no image; it is skipped, since there is nothing to take
        // a view of.
        if (op.image) {
            painter.DrawImage(op.target, op.image->View(), op.source);
        }
    }
    void operator()(const paint_op::Text& op) const {
        painter.DrawTextIn(op.box, op.align, op.text);
    }
    void operator()(const paint_op::TextAt& op) const { painter.DrawTextAt(op.baseline, op.text); }
};

}  // namespace

// Adds no Save or Restore of its own, so a pen, brush or clip set by the list stays on `painter`
// afterwards unless the list restores it.
void Replay(const DisplayList& list, Painter& painter) {
    const ReplayOne one{painter};
    for (const PaintOp& op : list) {
        std::visit(one, op);
    }
}

}  // namespace tarvel
