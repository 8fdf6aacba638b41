#include "explorer_panels.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "explorer_text.h"
#include "painter_qt.h"

namespace tarvel {
namespace {

constexpr int kMargin = kExplorerPanelMargin;
constexpr int kStatusHeight = 24;
constexpr int kControlsHeight = 34;
constexpr int kCurveSamplesPerPixel = 4;
constexpr int kPixelsPerBin = 4;
constexpr int kMinBins = 10;

QRect Sized(int left, int top, int width, int height) {
    return QRect(left, top, std::max(1, width), std::max(1, height));
}

PixelRect Pixels(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

std::string Text(const QString& text) {
    return text.toStdString();
}

}  // namespace

ExplorerLayout ExplorerPanelLayout(QSize client) {
    const int width = std::max(1, client.width());
    const int height = std::max(1, client.height());
    ExplorerLayout layout;
    layout.status = Sized(0, height - kStatusHeight, width, kStatusHeight);
    layout.controls = Sized(0, layout.status.top() - kControlsHeight, width, kControlsHeight);
    const int panelsHeight = layout.controls.top() - kMargin;
    const int half = (width - 3 * kMargin) / 2;
    layout.cobweb = Sized(kMargin, kMargin, half, panelsHeight - kMargin);
    const int right = layout.cobweb.left() + layout.cobweb.width() + kMargin;
    const int rightWidth = width - right - kMargin;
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
    ExplorerRequest request;
    request.state = state;
    const double ratio =
        std::isfinite(devicePixelRatio) ? std::clamp(devicePixelRatio, 1.0, 8.0) : 1.0;
    const double columns = std::ceil(ExplorerPlotRect(layout.cobweb).width() * ratio);
    request.curveSamples = std::clamp(static_cast<int>(columns) * kCurveSamplesPerPixel + 1, 2,
                                      kExplorerMaxCurveSamples);
    request.bins = std::clamp(ExplorerPlotRect(layout.density).width() / kPixelsPerBin, kMinBins,
                              kExplorerMaxBins);
    return request;
}

void PaintExplorerPanels(QPainter& painter, const ExplorerLayout& layout,
                         const ExplorerFrame* frame, const QString& status, int controlsWidth) {
    ExplorerPanelTexts texts;
    // A text that fits comes back whole: the same pixels as uncut.
    const int textWidth = std::max(0, layout.status.width() - 2 * kMargin - controlsWidth);
    texts.status =
        Text(controlsWidth > 0
                 ? QFontMetrics(painter.font()).elidedText(status, Qt::ElideRight, textWidth)
                 : status);
    if (frame) {
        const ExplorerState& state = frame->request.state;
        texts.cobwebTitle = Text(QStringLiteral("Cobweb of f^%1").arg(state.k));
        texts.seriesTitle = Text(QStringLiteral("Time series x(n), n = 0 ... %1").arg(state.n));
        texts.seriesEnd = Text(QString::number(state.n));
        texts.densityTitle = Text(QStringLiteral("Density of x(n), n = %1 ... %2")
                                      .arg(kExplorerTransient)
                                      .arg(kExplorerTransient + kExplorerVisits - 1));
        const double highest = frame->density.empty() ? 0
                                                      : *std::max_element(frame->density.begin(),
                                                                          frame->density.end());
        texts.densityTop = Text(QString::number(highest > 0 ? highest : 1, 'g', 3));
        texts.rangeLow = ExplorerRangeEnd(frame->xRange.low);
        texts.rangeHigh = ExplorerRangeEnd(frame->xRange.high);
        if (frame->escapeStep) {
            texts.escapeLabel = ExplorerEscapeLabel(*frame->escapeStep, frame->series.back());
            texts.densityNote = ExplorerDensityNote(*frame->escapeStep, ExplorerEscapeFrom(*frame));
        }
    }
    QtPainter backend(painter);
    PaintExplorerPanels(backend,
                        {Pixels(layout.cobweb), Pixels(layout.series), Pixels(layout.density),
                         Pixels(layout.status)},
                        frame, texts);
}

}  // namespace tarvel
