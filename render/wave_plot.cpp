#include "wave_plot.h"

#include <algorithm>
#include <cstdint>

#include "pixel.h"

namespace tarvel {

namespace {

constexpr int kFirstColumn = 5;
constexpr int kBaseOffset = 5;  // the value 0 lies this far above the plot height
constexpr int kMarkerHalf = 2;
constexpr Pen kPlusPen{PenStyle::Solid, 1, 0x000080};   // dark red
constexpr Pen kMinusPen{PenStyle::Solid, 1, 0x008000};  // dark green

// Hostile steps, heights and values must not overflow an int: such pixels are
// far off the image anyway, so they saturate like ToPixel.
int SaturatedPixel(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, -kPixelLimit, kPixelLimit));
}

void DrawMarker(Surface& dc, int x, int y) {
    dc.Rectangle(x - kMarkerHalf, y - kMarkerHalf, x + kMarkerHalf, y + kMarkerHalf);
}

}  // namespace

void DrawSeries(Surface& dc, int scale, int baseY, int step, int count, const double* values) {
    for (int i = 0; i < count; ++i) {
        const int x = SaturatedPixel(kFirstColumn + std::int64_t{i} * step);
        const int y = SaturatedPixel(std::int64_t{baseY} - ToPixel(scale * values[i]));
        if (i == 0) {
            dc.MoveTo(x, y);
        } else {
            dc.LineTo(x, y);
        }
        DrawMarker(dc, x, y);
    }
}

void DrawWavePlot(Surface& dc, const RunRecord& record, int plotHeight, int clientWidth) {
    const int count = std::clamp(record.m_nPoints, 0, MAX_POINTS);
    const int baseY = SaturatedPixel(std::int64_t{plotHeight} + kBaseOffset);
    const int step = record.m_nHorzStep;
    if (record.m_bMultipleRuns == 1) {
        dc.SelectObject(kPlusPen);
        DrawSeries(dc, plotHeight, baseY, step, count, record.m_dXPlus);
        dc.SelectObject(kMinusPen);
        DrawSeries(dc, plotHeight, baseY, step, count, record.m_dXMinus);
    }
    dc.SelectStockObject(StockObject::BlackPen);
    DrawSeries(dc, plotHeight, baseY, step, count, record.m_dX);
    if (record.m_bMidline == 1) {
        const int midY = plotHeight / 2;
        dc.MoveTo(0, midY);
        dc.LineTo(clientWidth, midY);
    }
}

}  // namespace tarvel
