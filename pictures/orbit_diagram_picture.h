#pragma once
// The orbit diagram window's picture: the diagram and its Lyapunov strip (or
// an older diagram stretched to the current view while the new one is
// computed), their frames and axes, the cascade's marks, the markers, the
// rubber band and the status line. Painted from a frame of values taken at
// one moment, on the screen, on a figure or on the page.

#include <optional>
#include <string>

#include "cascade.h"
#include "orbit_diagram.h"
#include "orbit_view.h"
#include "painter.h"

namespace tarvel {

struct OrbitDiagramFrame {
    int width = 0;  // the whole picture's, in logical pixels
    int height = 0;
    PixelRect area;    // the diagram
    PixelRect strip;   // the Lyapunov strip
    PixelRect status;  // the status line
    OrbitView view;    // shown now
    // The size the current view is computed at: device pixels.
    int deviceWidth = 0;
    int deviceHeight = 0;
    // The diagram drawn, perhaps of another view or size, and its pictures
    // (empty before the first one is ready).
    OrbitRequest drawn;
    PaintImageView density;
    PaintImageView lyapunov;
    std::optional<double> markerR;                       // the dialog's last run: dashed
    std::optional<double> explorerR;                     // the explorer's: solid
    const Cascade<long double>* cascadeMarks = nullptr;  // marks shown when set
    std::optional<PixelRect> band;                       // the rubber band
    std::string line;                                    // the status line's text
    // The status line's right end, kept clear for the window's controls (the
    // map's combo box): the text is cut short of it.
    int statusControlsWidth = 0;
};

void PaintOrbitDiagram(Painter& painter, const OrbitDiagramFrame& frame);

// The two parts of PaintOrbitDiagram, in its order: everything but the status
// line, then the status line, which covers its strip first (so painted over
// an earlier picture of the same frame it gives the whole picture's pixels).
void PaintOrbitDiagramBody(Painter& painter, const OrbitDiagramFrame& frame);
void PaintOrbitStatusLine(Painter& painter, const OrbitDiagramFrame& frame);

}  // namespace tarvel
