#pragma once
// The orbit diagram's colours, tick and label spacing: what its picture and
// the window's layout (which leaves room for the labels) share.

#include <cmath>
#include <vector>

#include "orbit_axis_ticks.h"
#include "orbit_view.h"
#include "paint_types.h"

namespace tarvel::orbit_style {

inline constexpr PaintColour kMargin = PaintRgb(0xfafafa);
inline constexpr PaintColour kFrame = PaintRgb(0x909090);
inline constexpr PaintColour kText = PaintRgb(0x303030);
inline constexpr PaintColour kStatus = PaintRgb(0xeaeaea);
inline constexpr PaintColour kZeroLine = PaintRgb(0x404040);
inline constexpr PaintColour kMarker = PaintRgb(0xf08000);
inline constexpr PaintColour kExplorerMarker = PaintRgb(0x00a050);
inline constexpr PaintColour kRubberBand = PaintRgb(0x2060d0);

// Where things go around the diagram, in logical pixels: its top-left corner,
// the space right of it, and the λ strip, the r labels and the status line
// below it.
inline constexpr int kLeftMargin = 64;
inline constexpr int kTopMargin = 10;
inline constexpr int kRightMargin = 20;
inline constexpr int kStripGap = 8;
inline constexpr int kStripHeight = 72;
inline constexpr int kTickLabelHeight = 24;
inline constexpr int kStatusHeight = 24;

constexpr int kTickLength = 4;
constexpr int kLabelGap = 3;
// Free space between neighbouring labels: r labels side by side, x labels one
// above the other.
constexpr int kRLabelSpacing = 16;
constexpr int kXLabelSpacing = 24;
constexpr int kStatusPadding = 6;

// The x ticks of a view drawn `height` pixels high, with labels
// `labelHeight` high.
inline std::vector<OrbitTick> XTicks(const OrbitView& view, int height, int labelHeight) {
    return OrbitAxisTicks(view.xMin, view.xMax, height, kXLabelSpacing,
                          [&](const std::string&) { return labelHeight; });
}

// The offset along an axis as a pixel coordinate: ticks lie in 0..pixels.
inline int PixelOf(double offset) {
    return static_cast<int>(std::floor(offset));
}

}  // namespace tarvel::orbit_style
