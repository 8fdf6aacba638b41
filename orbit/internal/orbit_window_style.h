#pragma once
// What the orbit diagram window's layout takes from its picture's style
// (orbit_diagram_style.h), with Qt's metrics. Internal to the window.

#include <QFontMetrics>
#include <vector>

#include "orbit_diagram_style.h"
#include "utf8_text.h"

namespace tarvel::orbit_style {

// The x ticks of a view drawn `height` pixels high.
inline std::vector<OrbitTick> XTicks(const OrbitView& view, int height,
                                     const QFontMetrics& metrics) {
    return XTicks(view, height, metrics.height());
}

}  // namespace tarvel::orbit_style
