#include "explorer_panels.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <vector>

#include "explorer_density.h"
#include "explorer_text.h"
#include "utf8_text.h"

namespace tarvel {
namespace {

constexpr int kMargin = 6;
constexpr int kStatusHeight = 24;
constexpr int kControlsHeight = 34;
constexpr int kTitleHeight = 18;
constexpr int kLabelWidth = 32;
constexpr int kLabelHeight = 16;
constexpr int kCurveSamplesPerPixel = 4;
constexpr int kPixelsPerBin = 4;
constexpr int kMinBins = 10;
constexpr int kFadeBuckets = 12;
constexpr int kOldestAlpha = 80;
constexpr int kSmoothIterates = 3;
constexpr double kPointRadius = 4;

const QColor kBackground(0xfa, 0xfa, 0xfa);
const QColor kPlotColour(Qt::white);
const QColor kFrameColour(0x90, 0x90, 0x90);
const QColor kTextColour(0x30, 0x30, 0x30);
const QColor kStatusColour(0xea, 0xea, 0xea);
const QColor kDiagonalColour(0xa0, 0xa0, 0xa0);
const QColor kCurveColour(0x20, 0x60, 0xd0);
const QColor kPathColour(0xd0, 0x30, 0x20);
const QColor kPointColour(0x10, 0x10, 0x10);
const QColor kSeriesColour(0x20, 0x20, 0x20);
const QColor kBarColour(0xb8, 0xc4, 0xd8);
const QColor kClosedFormColour(0xd0, 0x30, 0x20);
const QColor kEscapeColour(0xd0, 0x30, 0x20);
constexpr double kEscapeMarkSize = 6;

// The panels' lines: one device pixel on a screen or an image, crisp and
// cheap; on a page (PDF, SVG, printer), where a hairline is as thin as the
// viewer can draw and a PDF strokes a translucent one a tenth of a point
// wide, one logical pixel, as strong as the window's.
QPen LinePen(const QPainter& painter, const QColor& colour) {
    const QPaintEngine* engine = painter.paintEngine();
    const bool screen = engine != nullptr && engine->type() == QPaintEngine::Raster;
    return QPen(colour, screen ? 0 : 1);
}

QRect Sized(int left, int top, int width, int height) {
    return QRect(left, top, std::max(1, width), std::max(1, height));
}

// Maps [0, 1] × [0, 1] (or [0, xMax] × [0, yMax]) onto a plot, y upwards.
class PlotMap {
  public:
    PlotMap(const QRect& plot, double xMax = 1, double yMax = 1)
        : m_plot(plot), m_xScale(plot.width() / xMax), m_yScale(plot.height() / yMax) {}
    QPointF operator()(double x, double y) const {
        return {m_plot.left() + x * m_xScale, m_plot.top() + m_plot.height() - y * m_yScale};
    }

  private:
    QRect m_plot;
    double m_xScale;
    double m_yScale;
};

// The curve through `points` (x, y) where y is at most `top`, cut where it
// crosses `top`, mapped. The clip does the same on a screen, but an SVG
// generator ignores clips, and the curve would run over the panel above.
std::vector<QPolygonF> PiecesBelow(const std::vector<QPointF>& points, double top,
                                   const PlotMap& map) {
    std::vector<QPolygonF> pieces;
    QPolygonF piece;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const QPointF& point = points[i];
        const bool above = point.y() > top;
        if (i > 0 && (points[i - 1].y() > top) != above) {
            const QPointF& last = points[i - 1];
            const double t = (top - last.y()) / (point.y() - last.y());
            piece << map(last.x() + t * (point.x() - last.x()), top);
        }
        if (above) {
            if (!piece.isEmpty()) {
                pieces.push_back(piece);
                piece.clear();
            }
            continue;
        }
        piece << map(point.x(), point.y());
    }
    if (!piece.isEmpty()) {
        pieces.push_back(piece);
    }
    return pieces;
}

// The value that left [0, 1], above the plot's top: a triangle on the top
// edge over its step, pointing up, and the value beside it.
void PaintEscapeMark(QPainter& painter, const QRect& plot, double x, int step, double value) {
    const double top = plot.top();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kEscapeColour);
    const QPointF triangle[] = {{x, top},
                                {x - kEscapeMarkSize / 2, top + kEscapeMarkSize},
                                {x + kEscapeMarkSize / 2, top + kEscapeMarkSize}};
    painter.drawPolygon(triangle, 3);
    painter.setPen(kEscapeColour);
    const QString label = FromUtf8(ExplorerEscapeLabel(step, value));
    const int width = painter.fontMetrics().horizontalAdvance(label) + 2;
    const int gap = static_cast<int>(kEscapeMarkSize);
    // Right of the mark, or left of it near the plot's right edge.
    const bool right = x + gap + width <= plot.right();
    const QRectF box(right ? x + gap : x - gap - width, top + 1, width, kLabelHeight);
    painter.drawText(box, (right ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignTop, label);
    painter.restore();
}

void PaintPanelFrame(QPainter& painter, const QRect& panel, const QString& title,
                     const QString& xEnd, const QString& yEnd = QStringLiteral("1")) {
    const QRect plot = ExplorerPlotRect(panel);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(plot, kPlotColour);
    painter.setPen(kFrameColour);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(plot).adjusted(-0.5, -0.5, 0.5, 0.5));
    painter.setPen(kTextColour);
    painter.drawText(QRect(panel.left(), panel.top(), panel.width(), kTitleHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, title);
    painter.drawText(QRect(panel.left(), plot.top(), kLabelWidth - 2, kLabelHeight),
                     Qt::AlignRight | Qt::AlignTop, yEnd);
    painter.drawText(
        QRect(panel.left(), plot.bottom() - kLabelHeight, kLabelWidth - 2, kLabelHeight),
        Qt::AlignRight | Qt::AlignBottom, QStringLiteral("0"));
    painter.drawText(QRect(plot.right() - 80, plot.bottom() + 2, 80, kLabelHeight),
                     Qt::AlignRight | Qt::AlignTop, xEnd);
}

void PaintCobweb(QPainter& painter, const QRect& panel, const ExplorerFrame& frame) {
    const ExplorerState& state = frame.request.state;
    PaintPanelFrame(painter, panel, QStringLiteral("Cobweb of f^%1").arg(state.k), "1");
    const QRect plot = ExplorerPlotRect(panel);
    const PlotMap map(plot);
    painter.save();
    painter.setClipRect(plot);
    painter.setPen(LinePen(painter, kDiagonalColour));
    painter.drawLine(map(0, 0), map(1, 1));

    QPolygonF curve;
    const auto samples = frame.curve.size();
    curve.reserve(static_cast<qsizetype>(samples));
    for (std::size_t i = 0; i < samples; ++i) {
        curve << map(static_cast<double>(i) / static_cast<double>(samples - 1), frame.curve[i]);
    }
    painter.setPen(LinePen(painter, kCurveColour));
    // Smooth curves are antialiased; the cobweb's level segments, the
    // series' many steep ones and the humps of a high iterate, steep lines a
    // few pixels apart, are drawn plain at a fraction of the cost.
    painter.setRenderHint(QPainter::Antialiasing, state.k <= kSmoothIterates);
    painter.drawPolyline(curve);
    painter.setRenderHint(QPainter::Antialiasing, false);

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
        QPolygonF path;
        for (int step = first; step < last; ++step) {
            const double x = frame.series[static_cast<std::size_t>(step * k)];
            const double next = frame.series[static_cast<std::size_t>((step + 1) * k)];
            path << map(x, step == 0 ? 0 : x) << map(x, next) << map(next, next);
        }
        QColor colour = kPathColour;
        colour.setAlpha(kOldestAlpha + (255 - kOldestAlpha) * (bucket + 1) / kFadeBuckets);
        painter.setPen(LinePen(painter, colour));
        painter.drawPolyline(path);
    }
    painter.restore();
    // An escape the path reaches: its last step goes up out of the plot.
    if (frame.escapeStep && *frame.escapeStep == lastStep && steps * k == lastStep) {
        const double from = frame.series[static_cast<std::size_t>(lastStep - k)];
        PaintEscapeMark(painter, plot, map(from, 0).x(), lastStep, frame.series.back());
    }

    painter.setRenderHint(QPainter::Antialiasing, true);
    // Filled when stable, hollow when not, half filled when neutral (the
    // multiplier ±1, where a cycle is born or doubles).
    for (const ExplorerFixedPoint& point : frame.fixedPoints) {
        const QPointF centre = map(point.x, point.x);
        painter.setPen(LinePen(painter, kPointColour));
        const bool filled = point.Stable() && !point.Neutral();
        painter.setBrush(filled ? QBrush(kPointColour) : QBrush(kPlotColour));
        painter.drawEllipse(centre, kPointRadius, kPointRadius);
        if (point.Neutral()) {
            painter.setBrush(kPointColour);
            const QRectF box(centre - QPointF(kPointRadius, kPointRadius),
                             QSizeF(2 * kPointRadius, 2 * kPointRadius));
            painter.drawPie(box, 90 * 16, 180 * 16);  // the left half
        }
    }
    painter.setBrush(Qt::NoBrush);
}

void PaintSeries(QPainter& painter, const QRect& panel, const ExplorerFrame& frame) {
    const int n = frame.request.state.n;
    PaintPanelFrame(painter, panel, QStringLiteral("Time series x(n), n = 0 ... %1").arg(n),
                    QString::number(n));
    const QRect plot = ExplorerPlotRect(panel);
    const PlotMap map(plot, n, 1);
    painter.save();
    painter.setClipRect(plot.adjusted(-1, -1, 1, 1));
    painter.setPen(LinePen(painter, kSeriesColour));
    const int columns = plot.width();
    // An orbit that escapes ends early, on its value outside [0, 1].
    const int last = static_cast<int>(frame.series.size()) - 1;
    if (n <= 2 * columns) {
        QPolygonF line;
        for (int i = 0; i <= last; ++i) {
            line << map(i, frame.series[static_cast<std::size_t>(i)]);
        }
        painter.drawPolyline(line);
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
            const double x = plot.left() + column + 0.5;
            painter.drawLine(QPointF(x, map(0, *lo).y()), QPointF(x, map(0, *hi).y()));
        }
    }
    painter.restore();
    if (frame.escapeStep && *frame.escapeStep == last) {
        PaintEscapeMark(painter, plot, map(last, 0).x(), last, frame.series.back());
    }
}

void PaintDensity(QPainter& painter, const QRect& panel, const ExplorerFrame& frame) {
    const auto bins = frame.density.size();
    const double highest =
        bins == 0 ? 0 : *std::max_element(frame.density.begin(), frame.density.end());
    // The top is the highest bin's density, which the label gives.
    PaintPanelFrame(painter, panel,
                    QStringLiteral("Density of x(n), n = %1 ... %2")
                        .arg(kExplorerTransient)
                        .arg(kExplorerTransient + kExplorerVisits - 1),
                    "1", QString::number(highest > 0 ? highest : 1, 'g', 3));
    const QRect plot = ExplorerPlotRect(panel);
    if (frame.escapeStep) {
        painter.setPen(kTextColour);
        painter.drawText(plot, Qt::AlignCenter, FromUtf8(ExplorerDensityNote(*frame.escapeStep)));
        return;
    }
    const PlotMap map(plot, 1, highest > 0 ? highest : 1);
    painter.save();
    painter.setClipRect(plot);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kBarColour);
    for (std::size_t i = 0; i < bins; ++i) {
        const double a = static_cast<double>(i) / static_cast<double>(bins);
        const double b = static_cast<double>(i + 1) / static_cast<double>(bins);
        painter.drawRect(QRectF(map(a, frame.density[i]), map(b, 0)));
    }
    if (HasClosedDensity(frame.request)) {
        std::vector<QPointF> curve;
        for (int column = 0; column < plot.width(); ++column) {
            const double x = (column + 0.5) / plot.width();
            curve.emplace_back(x, ClosedDensity(frame.request, x));
        }
        painter.setPen(LinePen(painter, kClosedFormColour));
        painter.setBrush(Qt::NoBrush);
        painter.setRenderHint(QPainter::Antialiasing, true);
        for (const QPolygonF& piece : PiecesBelow(curve, highest > 0 ? highest : 1, map)) {
            painter.drawPolyline(piece);
        }
    }
    painter.restore();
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
    return Sized(panel.left() + kLabelWidth, panel.top() + kTitleHeight,
                 panel.width() - kLabelWidth - kMargin,
                 panel.height() - kTitleHeight - kLabelHeight - 2);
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
                         const ExplorerFrame* frame, const QString& status) {
    const QRect all = layout.cobweb.united(layout.series)
                          .united(layout.density)
                          .adjusted(-kMargin, -kMargin, kMargin, kMargin);
    painter.fillRect(all, kBackground);
    if (frame) {
        PaintCobweb(painter, layout.cobweb, *frame);
        PaintSeries(painter, layout.series, *frame);
        PaintDensity(painter, layout.density, *frame);
    }
    painter.fillRect(layout.status, kStatusColour);
    painter.setPen(kTextColour);
    painter.drawText(layout.status.adjusted(kMargin, 0, -kMargin, 0),
                     Qt::AlignLeft | Qt::AlignVCenter, status);
}

}  // namespace tarvel
