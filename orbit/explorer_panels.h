#pragma once
// The explorer's picture: where its three panels, its controls and its status
// line go, and the painting of the panels and the status line from a frame.
// The painting only maps the frame's numbers to the panels; the window and
// the figures both use it.

#include <QRect>
#include <QSize>
#include <QString>

#include "explorer_model.h"
#include "explorer_panels_picture.h"

class QPainter;

namespace tarvel {

struct ExplorerLayout {
    QRect cobweb;
    QRect series;
    QRect density;
    QRect controls;  // the sliders' row
    QRect status;
};

// Cobweb on the left half, time series above the density on the right, then
// the sliders' row and the status line. Never an empty rectangle, however
// small the client area.
ExplorerLayout ExplorerPanelLayout(QSize client);

// Where the curve, the path and the points of a panel are drawn, inside its
// title and labels.
QRect ExplorerPlotRect(const QRect& panel);

// What the panels need computed at this size: a few curve points per device
// pixel column of the cobweb's plot, a histogram bin per 4 pixels.
ExplorerRequest ExplorerRequestFor(const ExplorerState& state, const ExplorerLayout& layout,
                                   double devicePixelRatio);

// Paints the three panels from `frame` (grey and empty without one) and the
// status line reading `status`, by the picture (explorer_panels_picture.h)
// through the QPainter backend. The status line's last `controlsWidth`
// pixels are the window's controls' (the map's combo box): a text that would
// reach them is cut with "…" short of them.
void PaintExplorerPanels(QPainter& painter, const ExplorerLayout& layout,
                         const ExplorerFrame* frame, const QString& status, int controlsWidth = 0);

}  // namespace tarvel
