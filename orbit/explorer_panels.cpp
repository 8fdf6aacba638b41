/*
 * Divides the explorer's area into its panels and rows, and passes the rectangles on to the
 * picture code that computes requests and paints. The layout is worked out from the bottom up:
 * status line, controls, then the panels in what is left. A request and the painting of its frame
 * belong to the same layout, since the request is made for those pixel sizes.
 */
#include "explorer_panels.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "explorer_panel_inputs.h"
#include "painter_qt.h"

namespace tarvel {
namespace {

constexpr int kMargin = kExplorerPanelMargin;
constexpr int kStatusHeight = 24;
constexpr int kControlsHeight = 34;

// The floor of 1 keeps a rectangle from being empty where a small area makes a difference zero or
// negative.
QRect Sized(int left, int top, int width, int height) {
    return QRect(left, top, std::max(1, width), std::max(1, height));
}

PixelRect Pixels(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

ExplorerPanelRects Rects(const ExplorerLayout& layout) {
    return {Pixels(layout.cobweb), Pixels(layout.series), Pixels(layout.density),
            Pixels(layout.status)};
}

}  // namespace

ExplorerLayout ExplorerPanelLayout(QSize client) {
    const int width = std::max(1, client.width());
    const int height = std::max(1, client.height());
    ExplorerLayout layout;
    layout.status = Sized(0, height - kStatusHeight, width, kStatusHeight);
    layout.controls = Sized(0, layout.status.top() - kControlsHeight, width, kControlsHeight);
    const int panelsHeight = layout.controls.top() - kMargin;
    // Three margins: left, middle and right. With a margin of 10 and a width of 1001, half is 485,
    // the right column starts at 505 and is 486 wide: it takes the odd pixel.
    const int half = (width - 3 * kMargin) / 2;
    layout.cobweb = Sized(kMargin, kMargin, half, panelsHeight - kMargin);
    const int right = layout.cobweb.left() + layout.cobweb.width() + kMargin;
    const int rightWidth = width - right - kMargin;
    // The density gets what the series leaves, so that it ends at panelsHeight, level with the
    // cobweb, also when the division drops a pixel.
    const int upper = (panelsHeight - 2 * kMargin) / 2;
    layout.series = Sized(right, kMargin, rightWidth, upper);
    layout.density =
        Sized(right, kMargin + upper + kMargin, rightWidth, panelsHeight - upper - 2 * kMargin);
    return layout;
}

QRect ExplorerPlotRect(const QRect& panel) {
    const PixelRect plot =
        ExplorerPlotArea(PixelRect{panel.x(), panel.y(), panel.width(), panel.height()});
    return QRect(plot.x, plot.y, plot.width, plot.height);
}

ExplorerRequest ExplorerRequestFor(const ExplorerState& state, const ExplorerLayout& layout,
                                   double devicePixelRatio) {
    return ExplorerRequestFor(state, Rects(layout), devicePixelRatio);
}

void PaintExplorerPanels(QPainter& painter, const ExplorerLayout& layout,
                         const ExplorerFrame* frame, const QString& status, int controlsWidth) {
    // A text that fits comes back whole: the same pixels as uncut.
    const int textWidth = std::max(0, layout.status.width() - 2 * kMargin - controlsWidth);
    // Measured in the painter's font, so the caller must set that font first. With no controls to
    // keep clear of, the text is passed on uncut.
    const QString shown =
        controlsWidth > 0
            ? QFontMetrics(painter.font()).elidedText(status, Qt::ElideRight, textWidth)
            : status;
    const ExplorerPanelTexts texts = ExplorerFrameTexts(frame, shown.toStdString());
    QtPainter backend(painter);
    PaintExplorerPanels(backend, Rects(layout), frame, texts);
}

}  // namespace tarvel
