#pragma once
// A picture as data: one value per Painter call, in order, that a backend
// replays in one go (the page hands the whole list to its canvas at once
// rather than crossing into script per line). Values compare, so tests
// assert on pictures as lists.

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "paint_types.h"

namespace tarvel {

class Painter;

namespace paint_op {

struct Save {
    friend bool operator==(const Save&, const Save&) = default;
};
struct Restore {
    friend bool operator==(const Restore&, const Restore&) = default;
};
struct SetPen {
    PaintPen pen;
    friend bool operator==(const SetPen&, const SetPen&) = default;
};
struct SetBrush {
    PaintBrush brush;
    friend bool operator==(const SetBrush&, const SetBrush&) = default;
};
struct SetAntialiasing {
    bool on = false;
    friend bool operator==(const SetAntialiasing&, const SetAntialiasing&) = default;
};
struct ClipRect {
    PaintRect rect;
    friend bool operator==(const ClipRect&, const ClipRect&) = default;
};
struct FillRect {
    PaintRect rect;
    PaintColour colour;
    friend bool operator==(const FillRect&, const FillRect&) = default;
};
struct Line {
    PaintPoint from;
    PaintPoint to;
    friend bool operator==(const Line&, const Line&) = default;
};
struct Polyline {
    std::vector<PaintPoint> points;
    friend bool operator==(const Polyline&, const Polyline&) = default;
};
struct Polygon {
    std::vector<PaintPoint> points;
    friend bool operator==(const Polygon&, const Polygon&) = default;
};
struct Rect {
    PaintRect rect;
    friend bool operator==(const Rect&, const Rect&) = default;
};
struct Ellipse {
    PaintPoint centre;
    double radiusX = 0;
    double radiusY = 0;
    friend bool operator==(const Ellipse&, const Ellipse&) = default;
};
struct Pie {
    PaintRect box;
    double startDegrees = 0;
    double spanDegrees = 0;
    friend bool operator==(const Pie&, const Pie&) = default;
};
// The image is shared between lists recorded from the same pixels' copy.
struct Image {
    PaintRect target;
    std::shared_ptr<const PaintImage> image;
    PixelRect source;
    friend bool operator==(const Image& a, const Image& b) {
        return a.target == b.target && a.source == b.source &&
               (a.image == b.image || (a.image && b.image && *a.image == *b.image));
    }
};
struct Text {
    PaintRect box;
    TextAlign align;
    std::string text;
    friend bool operator==(const Text&, const Text&) = default;
};
struct TextAt {
    PaintPoint baseline;
    std::string text;
    friend bool operator==(const TextAt&, const TextAt&) = default;
};

}  // namespace paint_op

// The order of the alternatives is the serialised opcode: append only.
using PaintOp =
    std::variant<paint_op::Save, paint_op::Restore, paint_op::SetPen, paint_op::SetBrush,
                 paint_op::SetAntialiasing, paint_op::ClipRect, paint_op::FillRect, paint_op::Line,
                 paint_op::Polyline, paint_op::Polygon, paint_op::Rect, paint_op::Ellipse,
                 paint_op::Pie, paint_op::Image, paint_op::Text, paint_op::TextAt>;

using DisplayList = std::vector<PaintOp>;

// Every call of `list` on `painter`, in order.
void Replay(const DisplayList& list, Painter& painter);

}  // namespace tarvel
