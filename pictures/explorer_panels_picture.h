#pragma once
// The explorer's three panels (cobweb, time series, density) and its status
// line, painted from a frame of the explorer's model. The window builds the
// texts and lays the panels out; this maps the frame's numbers to them.

#include <string>

#include "explorer_model.h"
#include "painter.h"

namespace tarvel {

// The gap between the panels and around them: the window lays them out with
// it, and the picture fills it with the background.
inline constexpr int kExplorerPanelMargin = 6;

// The cobweb path follows at most this many steps of f^k from x(0): more
// only cover the panel.
inline constexpr int kExplorerCobwebSteps = 200;

// Where the curve, the path and the points of a panel are drawn, inside its
// title and labels: never empty.
PixelRect ExplorerPlotArea(const PixelRect& panel);

struct ExplorerPanelRects {
    PixelRect cobweb;
    PixelRect series;
    PixelRect density;
    PixelRect status;
};

// The texts the panels show, as the window words them.
struct ExplorerPanelTexts {
    std::string cobwebTitle;
    std::string seriesTitle;
    std::string seriesEnd;  // the last n, at the series' right end
    std::string densityTitle;
    std::string densityTop;   // the highest bin's density
    std::string escapeLabel;  // beside the mark of a value that left the map's interval
    std::string densityNote;  // in the density panel in place of bars then
    // The ends of the frame's x range, at the axes' ends.
    std::string rangeLow = "0";
    std::string rangeHigh = "1";
    std::string status;
};

// The panels from `frame` (grey and empty without one) and the status line.
void PaintExplorerPanels(Painter& painter, const ExplorerPanelRects& rects,
                         const ExplorerFrame* frame, const ExplorerPanelTexts& texts);

}  // namespace tarvel
