#include "explorer_panels_picture.h"

#include <algorithm>
#include <vector>

#include "explorer_model.h"

namespace tarvel {
namespace {

constexpr int kMargin = kExplorerPanelMargin;
constexpr int kTitleHeight = 18;
constexpr int kLabelWidth = 32;
constexpr int kLabelHeight = 16;
constexpr int kFadeBuckets = 12;
constexpr int kOldestAlpha = 80;
constexpr int kSmoothIterates = 3;
constexpr double kPointRadius = 4;
constexpr double kEscapeMarkSize = 6;

constexpr PaintColour kBackground = PaintRgb(0xfafafa);
constexpr PaintColour kPlotColour = PaintRgb(0xffffff);
constexpr PaintColour kFrameColour = PaintRgb(0x909090);
constexpr PaintColour kTextColour = PaintRgb(0x303030);
constexpr PaintColour kStatusColour = PaintRgb(0xeaeaea);
constexpr PaintColour kDiagonalColour = PaintRgb(0xa0a0a0);
constexpr PaintColour kCurveColour = PaintRgb(0x2060d0);
constexpr PaintColour kPathColour = PaintRgb(0xd03020);
constexpr PaintColour kPointColour = PaintRgb(0x101010);
constexpr PaintColour kSeriesColour = PaintRgb(0x202020);
constexpr PaintColour kBarColour = PaintRgb(0xb8c4d8);
constexpr PaintColour kClosedFormColour = PaintRgb(0xd03020);
constexpr PaintColour kEscapeColour = PaintRgb(0xd03020);

PaintRect Rect(int x, int y, int width, int height) {
    return {static_cast<double>(x), static_cast<double>(y), static_cast<double>(width),
            static_cast<double>(height)};
}

PaintRect Rect(const PixelRect& r) {
    return Rect(r.x, r.y, r.width, r.height);
}

int LastColumn(const PixelRect& r) {
    return r.x + r.width - 1;
}
int LastRow(const PixelRect& r) {
    return r.y + r.height - 1;
}

PixelRect Sized(int left, int top, int width, int height) {
    return {left, top, std::max(1, width), std::max(1, height)};
}

// The smallest rectangle holding both.
PixelRect United(const PixelRect& a, const PixelRect& b) {
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    const int right = std::max(LastColumn(a), LastColumn(b));
    const int bottom = std::max(LastRow(a), LastRow(b));
    return {left, top, right - left + 1, bottom - top + 1};
}

// The panels' lines: one device pixel on a screen or an image, crisp and
// cheap; on a page (PDF, SVG, printer), where a hairline is as thin as the
// viewer can draw and a PDF strokes a translucent one a tenth of a point
// wide, one logical pixel, as strong as the window's.
PaintPen LinePen(const Painter& painter, PaintColour colour) {
    return {colour, painter.PixelDevice() ? 0.0 : 1.0};
}

// Maps x × y onto a plot, y upwards. From 0 (the logistic map's [0, 1]) the
// offsets are exact: the same pixels as a plain scale.
class PlotMap {
  public:
    PlotMap(const PixelRect& plot, MapInterval x, MapInterval y)
        : m_plot(plot),
          m_x(x),
          m_y(y),
          m_xScale(plot.width / (x.high - x.low)),
          m_yScale(plot.height / (y.high - y.low)) {}
    PaintPoint operator()(double x, double y) const {
        return {m_plot.x + (x - m_x.low) * m_xScale,
                m_plot.y + m_plot.height - (y - m_y.low) * m_yScale};
    }

  private:
    PixelRect m_plot;
    MapInterval m_x;
    MapInterval m_y;
    double m_xScale;
    double m_yScale;
};

// The point `fraction` of the way across `range`.
double Across(const MapInterval& range, double fraction) {
    return range.low + (range.high - range.low) * fraction;
}

// The curve through `points` (x, y) where y is at most `top`, cut where it
// crosses `top`, mapped. The clip does the same on a screen, but an SVG
// generator ignores clips, and the curve would run over the panel above.
std::vector<std::vector<PaintPoint>> PiecesBelow(const std::vector<PaintPoint>& points, double top,
                                                 const PlotMap& map) {
    std::vector<std::vector<PaintPoint>> pieces;
    std::vector<PaintPoint> piece;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const PaintPoint& point = points[i];
        const bool above = point.y > top;
        if (i > 0 && (points[i - 1].y > top) != above) {
            const PaintPoint& last = points[i - 1];
            const double t = (top - last.y) / (point.y - last.y);
            piece.push_back(map(last.x + t * (point.x - last.x), top));
        }
        if (above) {
            if (!piece.empty()) {
                pieces.push_back(std::move(piece));
                piece.clear();
            }
            continue;
        }
        piece.push_back(map(point.x, point.y));
    }
    if (!piece.empty()) {
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

// The value that left the map's interval, above the plot's top: a triangle on the top
// edge over its step, pointing up, and the value beside it.
void PaintEscapeMark(Painter& painter, const PixelRect& plot, double x, const std::string& label) {
    const double top = plot.y;
    painter.Save();
    painter.SetAntialiasing(true);
    painter.SetPen(kNoPen);
    painter.SetBrush(SolidBrush(kEscapeColour));
    const PaintPoint triangle[] = {{x, top},
                                   {x - kEscapeMarkSize / 2, top + kEscapeMarkSize},
                                   {x + kEscapeMarkSize / 2, top + kEscapeMarkSize}};
    painter.DrawPolygon(triangle);
    painter.SetPen({kEscapeColour});
    const int width = painter.TextWidth(label) + 2;
    const int gap = static_cast<int>(kEscapeMarkSize);
    // Right of the mark, or left of it near the plot's right edge.
    const bool right = x + gap + width <= LastColumn(plot);
    const PaintRect box{right ? x + gap : x - gap - width, top + 1, static_cast<double>(width),
                        kLabelHeight};
    painter.DrawTextIn(box, {right ? HAlign::Left : HAlign::Right, VAlign::Top}, label);
    painter.Restore();
}

void PaintPanelFrame(Painter& painter, const PixelRect& panel, const std::string& title,
                     const std::string& xEnd, const std::string& yEnd, const std::string& yStart) {
    const PixelRect plot = ExplorerPlotArea(panel);
    painter.SetAntialiasing(false);
    painter.FillRect(Rect(plot), kPlotColour);
    painter.SetPen({kFrameColour});
    painter.SetBrush({});
    painter.DrawRect({plot.x - 0.5, plot.y - 0.5, plot.width + 1.0, plot.height + 1.0});
    painter.SetPen({kTextColour});
    painter.DrawTextIn(Rect(panel.x, panel.y, panel.width, kTitleHeight),
                       {HAlign::Left, VAlign::Middle}, title);
    painter.DrawTextIn(Rect(panel.x, plot.y, kLabelWidth - 2, kLabelHeight),
                       {HAlign::Right, VAlign::Top}, yEnd);
    painter.DrawTextIn(Rect(panel.x, LastRow(plot) - kLabelHeight, kLabelWidth - 2, kLabelHeight),
                       {HAlign::Right, VAlign::Bottom}, yStart);
    painter.DrawTextIn(Rect(LastColumn(plot) - 80, LastRow(plot) + 2, 80, kLabelHeight),
                       {HAlign::Right, VAlign::Top}, xEnd);
}

void PaintCobweb(Painter& painter, const PixelRect& panel, const ExplorerFrame& frame,
                 const ExplorerPanelTexts& texts) {
    const ExplorerState& state = frame.request.state;
    const MapInterval range = frame.xRange;
    PaintPanelFrame(painter, panel, texts.cobwebTitle, texts.rangeHigh, texts.rangeHigh,
                    texts.rangeLow);
    const PixelRect plot = ExplorerPlotArea(panel);
    const PlotMap map(plot, range, range);
    painter.Save();
    painter.ClipRect(Rect(plot));
    painter.SetPen(LinePen(painter, kDiagonalColour));
    painter.DrawLine(map(range.low, range.low), map(range.high, range.high));

    std::vector<PaintPoint> curve;
    const auto samples = frame.curve.size();
    curve.reserve(samples);
    for (std::size_t i = 0; i < samples; ++i) {
        curve.push_back(
            map(Across(range, static_cast<double>(i) / static_cast<double>(samples - 1)),
                frame.curve[i]));
    }
    painter.SetPen(LinePen(painter, kCurveColour));
    // Smooth curves are antialiased; the cobweb's level segments, the
    // series' many steep ones and the humps of a high iterate, steep lines a
    // few pixels apart, are drawn plain at a fraction of the cost.
    painter.SetAntialiasing(state.k <= kSmoothIterates);
    painter.DrawPolyline(curve);
    painter.SetAntialiasing(false);

    // The path visits x(0), x(k), x(2k), ...: older steps fade.
    const int k = state.k;
    const int lastStep = static_cast<int>(frame.series.size()) - 1;
    const int steps = std::min(kExplorerCobwebSteps, lastStep / k);
    for (int bucket = 0; bucket < kFadeBuckets && steps > 0; ++bucket) {
        const int first = steps * bucket / kFadeBuckets;
        const int last = steps * (bucket + 1) / kFadeBuckets;
        if (last <= first) {
            continue;
        }
        std::vector<PaintPoint> path;
        for (int step = first; step < last; ++step) {
            const double x = frame.series[static_cast<std::size_t>(step * k)];
            const double next = frame.series[static_cast<std::size_t>((step + 1) * k)];
            path.push_back(map(x, step == 0 ? range.low : x));
            path.push_back(map(x, next));
            path.push_back(map(next, next));
        }
        const auto alpha = kOldestAlpha + (255 - kOldestAlpha) * (bucket + 1) / kFadeBuckets;
        painter.SetPen(LinePen(painter, WithAlpha(kPathColour, static_cast<std::uint8_t>(alpha))));
        painter.DrawPolyline(path);
    }
    painter.Restore();
    // An escape the path reaches: its last step goes up out of the plot.
    if (frame.escapeStep && *frame.escapeStep == lastStep && steps * k == lastStep) {
        const double from = frame.series[static_cast<std::size_t>(lastStep - k)];
        PaintEscapeMark(painter, plot, map(from, 0).x, texts.escapeLabel);
    }

    painter.SetAntialiasing(true);
    // Filled when stable, hollow when not, half filled when neutral (the
    // multiplier ±1, where a cycle is born or doubles).
    for (const ExplorerFixedPoint& point : frame.fixedPoints) {
        const PaintPoint centre = map(point.x, point.x);
        painter.SetPen(LinePen(painter, kPointColour));
        const bool filled = point.Stable() && !point.Neutral();
        painter.SetBrush(SolidBrush(filled ? kPointColour : kPlotColour));
        painter.DrawEllipse(centre, kPointRadius, kPointRadius);
        if (point.Neutral()) {
            painter.SetBrush(SolidBrush(kPointColour));
            const PaintRect box{centre.x - kPointRadius, centre.y - kPointRadius, 2 * kPointRadius,
                                2 * kPointRadius};
            painter.DrawPie(box, 90, 180);  // the left half
        }
    }
    painter.SetBrush({});
}

void PaintSeries(Painter& painter, const PixelRect& panel, const ExplorerFrame& frame,
                 const ExplorerPanelTexts& texts) {
    const int n = frame.request.state.n;
    PaintPanelFrame(painter, panel, texts.seriesTitle, texts.seriesEnd, texts.rangeHigh,
                    texts.rangeLow);
    const PixelRect plot = ExplorerPlotArea(panel);
    const PlotMap map(plot, {0, static_cast<double>(n)}, frame.xRange);
    painter.Save();
    painter.ClipRect(Rect(plot.x - 1, plot.y - 1, plot.width + 2, plot.height + 2));
    painter.SetPen(LinePen(painter, kSeriesColour));
    const int columns = plot.width;
    // An orbit that escapes ends early, on its value outside the interval.
    const int last = static_cast<int>(frame.series.size()) - 1;
    if (n <= 2 * columns) {
        std::vector<PaintPoint> line;
        line.reserve(frame.series.size());
        for (int i = 0; i <= last; ++i) {
            line.push_back(map(i, frame.series[static_cast<std::size_t>(i)]));
        }
        painter.DrawPolyline(line);
    } else {
        // More values than pixels: each column shows the range it covers.
        for (int column = 0;
             column < columns && column * static_cast<long long>(n) / columns < last; ++column) {
            const auto first =
                static_cast<std::size_t>(static_cast<long long>(column) * n / columns);
            const auto end = static_cast<std::size_t>(
                std::min<long long>(static_cast<long long>(column + 1) * n / columns, last));
            const auto [lo, hi] =
                std::minmax_element(frame.series.begin() + static_cast<long>(first),
                                    frame.series.begin() + static_cast<long>(end) + 1);
            const double x = plot.x + column + 0.5;
            painter.DrawLine({x, map(0, *lo).y}, {x, map(0, *hi).y});
        }
    }
    painter.Restore();
    if (frame.escapeStep && *frame.escapeStep == last) {
        PaintEscapeMark(painter, plot, map(last, 0).x, texts.escapeLabel);
    }
}

void PaintDensity(Painter& painter, const PixelRect& panel, const ExplorerFrame& frame,
                  const ExplorerPanelTexts& texts) {
    const auto bins = frame.density.size();
    const double highest =
        bins == 0 ? 0 : *std::max_element(frame.density.begin(), frame.density.end());
    // The top is the highest bin's density, which the label gives.
    const MapInterval range = frame.xRange;
    PaintPanelFrame(painter, panel, texts.densityTitle, texts.rangeHigh, texts.densityTop, "0");
    const PixelRect plot = ExplorerPlotArea(panel);
    if (frame.escapeStep) {
        painter.SetPen({kTextColour});
        painter.DrawTextIn(Rect(plot), {HAlign::Centre, VAlign::Middle}, texts.densityNote);
        return;
    }
    const PlotMap map(plot, range, {0, highest > 0 ? highest : 1});
    painter.Save();
    painter.ClipRect(Rect(plot));
    painter.SetPen(kNoPen);
    painter.SetBrush(SolidBrush(kBarColour));
    for (std::size_t i = 0; i < bins; ++i) {
        const double a = Across(range, static_cast<double>(i) / static_cast<double>(bins));
        const double b = Across(range, static_cast<double>(i + 1) / static_cast<double>(bins));
        const PaintPoint topLeft = map(a, frame.density[i]);
        const PaintPoint bottomRight = map(b, 0);
        painter.DrawRect(
            {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y});
    }
    if (HasClosedDensity(frame.request)) {
        std::vector<PaintPoint> curve;
        for (int column = 0; column < plot.width; ++column) {
            const double x = Across(range, (column + 0.5) / plot.width);
            curve.push_back({x, ClosedDensity(frame.request, x)});
        }
        painter.SetPen(LinePen(painter, kClosedFormColour));
        painter.SetBrush({});
        painter.SetAntialiasing(true);
        for (const auto& piece : PiecesBelow(curve, highest > 0 ? highest : 1, map)) {
            painter.DrawPolyline(piece);
        }
    }
    painter.Restore();
}

}  // namespace

PixelRect ExplorerPlotArea(const PixelRect& panel) {
    return Sized(panel.x + kLabelWidth, panel.y + kTitleHeight, panel.width - kLabelWidth - kMargin,
                 panel.height - kTitleHeight - kLabelHeight - 2);
}

void PaintExplorerPanels(Painter& painter, const ExplorerPanelRects& rects,
                         const ExplorerFrame* frame, const ExplorerPanelTexts& texts) {
    const PixelRect panels = United(United(rects.cobweb, rects.series), rects.density);
    painter.FillRect(Rect(panels.x - kMargin, panels.y - kMargin, panels.width + 2 * kMargin,
                          panels.height + 2 * kMargin),
                     kBackground);
    if (frame) {
        PaintCobweb(painter, rects.cobweb, *frame, texts);
        PaintSeries(painter, rects.series, *frame, texts);
        PaintDensity(painter, rects.density, *frame, texts);
    }
    painter.FillRect(Rect(rects.status), kStatusColour);
    painter.SetPen({kTextColour});
    painter.DrawTextIn(Rect(rects.status.x + kMargin, rects.status.y,
                            rects.status.width - 2 * kMargin, rects.status.height),
                       {HAlign::Left, VAlign::Middle}, texts.status);
}

}  // namespace tarvel
