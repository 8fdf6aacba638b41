/*
 * Prepares what goes into computing a frame and words what comes out of it. ExplorerRequestFor
 * turns the panel sizes into sample and bin counts; once a frame exists, ExplorerFrameTexts builds
 * the strings that the panel painter places.
 */
#include "explorer_panel_inputs.h"

#include <algorithm>
#include <cmath>

#include "explorer_text.h"
#include "text_format.h"

namespace tarvel {

namespace {

constexpr int kCurveSamplesPerPixel = 4;
constexpr int kPixelsPerBin = 4;
constexpr int kMinBins = 10;

}  // namespace

ExplorerRequest ExplorerRequestFor(const ExplorerState& state, const ExplorerPanelRects& rects,
                                   double devicePixelRatio) {
    ExplorerRequest request;
    request.state = state;
    // NaN would pass through std::clamp, and casting it to int below is undefined, so a ratio that
    // is not finite counts as 1.
    const double ratio =
        std::isfinite(devicePixelRatio) ? std::clamp(devicePixelRatio, 1.0, 8.0) : 1.0;
    const double columns = std::ceil(ExplorerPlotArea(rects.cobweb).width * ratio);
    // A plot 300 wide at ratio 1.5 has 450 device columns and asks for 1801 points, subject to the
    // cap. The extra one closes the last interval; two is the least that spans a range.
    request.curveSamples = std::clamp(static_cast<int>(columns) * kCurveSamplesPerPixel + 1, 2,
                                      kExplorerMaxCurveSamples);
    // Bins follow logical pixels, without the ratio: a width of 300 gives 75, a width of 30 gives
    // 7, raised to 10.
    request.bins = std::clamp(ExplorerPlotArea(rects.density).width / kPixelsPerBin, kMinBins,
                              kExplorerMaxBins);
    return request;
}

ExplorerPanelTexts ExplorerFrameTexts(const ExplorerFrame* frame, const std::string& status) {
    ExplorerPanelTexts texts;
    texts.status = status;
    if (!frame) {
        return texts;
    }
    const ExplorerState& state = frame->request.state;
    texts.cobwebTitle = FormatText("Cobweb of f^%d", state.k);
    texts.seriesTitle = FormatText("Time series x(n), n = 0 ... %d", state.n);
    texts.seriesEnd = FormatText("%d", state.n);
    texts.densityTitle = FormatText("Density of x(n), n = %d ... %d", kExplorerTransient,
                                    kExplorerTransient + kExplorerVisits - 1);
    // PaintDensity scales its bars by the same maximum, with the same fallback to 1. Keep the two
    // alike, or the label no longer matches the bars.
    const double highest = frame->density.empty()
                               ? 0
                               : *std::max_element(frame->density.begin(), frame->density.end());
    texts.densityTop = FormatText("%.3g", highest > 0 ? highest : 1);
    texts.rangeLow = ExplorerRangeEnd(frame->xRange.low);
    texts.rangeHigh = ExplorerRangeEnd(frame->xRange.high);
    if (frame->escapeStep) {
        // An escaping orbit's series ends on the value that left the interval, so back() is the
        // one to show.
        texts.escapeLabel = ExplorerEscapeLabel(*frame->escapeStep, frame->series.back());
        texts.densityNote = ExplorerDensityNote(*frame->escapeStep, ExplorerEscapeFrom(*frame));
    }
    return texts;
}

}  // namespace tarvel
