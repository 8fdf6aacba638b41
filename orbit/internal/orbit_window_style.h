#pragma once
// What the orbit diagram window's painting and its layout share: colours,
// tick and label spacing, and small conversions. Internal to the window.

#include <QColor>
#include <QFontMetrics>
#include <QString>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "orbit_axis_ticks.h"
#include "orbit_view.h"
#include "utf8_text.h"

namespace tarvel::orbit_style {

inline const QColor kMarginColour(0xfa, 0xfa, 0xfa);
inline const QColor kFrameColour(0x90, 0x90, 0x90);
inline const QColor kTextColour(0x30, 0x30, 0x30);
inline const QColor kStatusColour(0xea, 0xea, 0xea);
inline const QColor kZeroLineColour(0x40, 0x40, 0x40);
inline const QColor kMarkerColour(0xf0, 0x80, 0x00);
inline const QColor kExplorerMarkerColour(0x00, 0xa0, 0x50);
inline const QColor kRubberBandColour(0x20, 0x60, 0xd0);

constexpr int kTickLength = 4;
constexpr int kLabelGap = 3;
// Free space between neighbouring labels: r labels side by side, x labels one
// above the other.
constexpr int kRLabelSpacing = 16;
constexpr int kXLabelSpacing = 24;
constexpr int kStatusPadding = 6;

// The x ticks of a view drawn `height` pixels high.
inline std::vector<OrbitTick> XTicks(const OrbitView& view, int height,
                                     const QFontMetrics& metrics) {
    return OrbitAxisTicks(view.xMin, view.xMax, height, kXLabelSpacing,
                          [&](const std::string&) { return metrics.height(); });
}

// The offset along an axis as a pixel coordinate: ticks lie in 0..pixels.
inline int PixelOf(double offset) {
    return static_cast<int>(std::floor(offset));
}

}  // namespace tarvel::orbit_style
