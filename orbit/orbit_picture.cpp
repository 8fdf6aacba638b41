#include "orbit_picture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tarvel {

namespace {

// A preview scaled by more than this (either way) is not drawn.
constexpr double kMaxPreviewScale = 4096;

struct Interval {
    double lo = 0;
    double hi = 0;
};

// Maps one axis: `shown` and `wanted` are ranges of the same quantity, the
// picture spans `pixels` over `shown` (reversed: its pixel 0 at shown.hi), the
// area spans `areaPixels` over `wanted` from `areaStart`. Fills source and
// target; false when nothing of `wanted` is in the picture.
bool MapAxis(Interval shown, int pixels, Interval wanted, double areaStart, int areaPixels,
             bool reversed, Interval& source, Interval& target) {
    const double scale = pixels / (shown.hi - shown.lo);
    double from = (reversed ? shown.hi - wanted.hi : wanted.lo - shown.lo) * scale;
    double to = (reversed ? shown.hi - wanted.lo : wanted.hi - shown.lo) * scale;
    const double areaPerSource = areaPixels / (to - from);
    if (!std::isfinite(areaPerSource) || areaPerSource > kMaxPreviewScale ||
        areaPerSource < 1 / kMaxPreviewScale) {
        return false;
    }
    const double clippedFrom = std::max(from, 0.0);
    const double clippedTo = std::min(to, static_cast<double>(pixels));
    if (!(clippedFrom < clippedTo)) {
        return false;
    }
    source = {clippedFrom, clippedTo};
    target = {areaStart + (clippedFrom - from) * areaPerSource,
              areaStart + (clippedTo - from) * areaPerSource};
    return true;
}

// One axis of a preview piece: pixels [from, to) of the picture and the span
// of the target they fill.
struct Segment {
    int from = 0;
    int to = 0;
    double targetFrom = 0;
    double targetTo = 0;
};

// Source edges this close to a whole pixel are on it: the mapping's rounding
// makes no sliver.
constexpr double kWholePixelSlack = 1e-6;

double SnapToWhole(double edge) {
    const double whole = std::round(edge);
    return std::abs(edge - whole) < kWholePixelSlack ? whole : edge;
}

// [lo, hi) in picture pixels (within 0..kOrbitMaxPixels) onto [targetLo,
// targetHi): the whole pixels inside, and a part pixel at either end.
std::vector<Segment> SplitAxis(double lo, double hi, double targetLo, double targetHi) {
    lo = SnapToWhole(lo);
    hi = SnapToWhole(hi);
    const double scale = (targetHi - targetLo) / (hi - lo);
    const auto at = [&](double edge) { return targetLo + (edge - lo) * scale; };
    const int first = static_cast<int>(std::ceil(lo));
    const int last = static_cast<int>(std::floor(hi));
    if (first > last) {
        // Inside one pixel.
        const int pixel = static_cast<int>(std::floor(lo));
        return {Segment{pixel, pixel + 1, targetLo, targetHi}};
    }
    std::vector<Segment> segments;
    if (lo < first) {
        segments.push_back({first - 1, first, targetLo, at(first)});
    }
    if (first < last) {
        segments.push_back({first, last, at(first), at(last)});
    }
    if (last < hi) {
        segments.push_back({last, last + 1, at(last), targetHi});
    }
    return segments;
}

}  // namespace

std::uint8_t OrbitGreyLevel(std::uint32_t count, std::uint32_t maxCount) {
    if (count == 0) {
        return 255;
    }
    if (maxCount <= 1) {
        return kOrbitBusiestGrey;
    }
    const double depth = std::log(static_cast<double>(std::min(count, maxCount))) /
                         std::log(static_cast<double>(maxCount));
    const double grey = kOrbitSingleVisitGrey - depth * (kOrbitSingleVisitGrey - kOrbitBusiestGrey);
    return static_cast<std::uint8_t>(std::lround(std::clamp(grey, 0.0, 255.0)));
}

QImage OrbitDensityImage(const OrbitDiagram& diagram) {
    const int width = diagram.request.width;
    const int height = diagram.request.height;
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (width < 1 || height < 1 || diagram.counts.size() != pixels) {
        return {};
    }
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) {
        return {};
    }
    const bool escapes = diagram.escape.size() == static_cast<std::size_t>(width);
    const std::uint32_t maxCount = *std::max_element(diagram.counts.begin(), diagram.counts.end());
    // Counts never exceed the plotted iterations; a table for the usual counts
    // saves a logarithm per pixel.
    std::vector<std::uint8_t> greys;
    if (maxCount <= (1u << 16)) {
        greys.resize(maxCount + 1);
        for (std::uint32_t count = 0; count <= maxCount; ++count) {
            greys[count] = OrbitGreyLevel(count, maxCount);
        }
    }
    for (int row = 0; row < height; ++row) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (int column = 0; column < width; ++column) {
            const std::uint32_t count = diagram.Count(column, row);
            const int grey = greys.empty() ? OrbitGreyLevel(count, maxCount) : greys[count];
            line[column] =
                count == 0 && escapes && diagram.escape[static_cast<std::size_t>(column)] >= 0
                    ? kOrbitEscapeColour
                    : qRgb(grey, grey, grey);
        }
    }
    return image;
}

double OrbitStripOffset(double lambda, int height) {
    const double clamped = std::clamp(lambda, kOrbitStripBottom, kOrbitStripTop);
    return (kOrbitStripTop - clamped) / (kOrbitStripTop - kOrbitStripBottom) * height;
}

QImage OrbitLyapunovStrip(std::span<const double> lyapunov, int height,
                          std::span<const int> escape) {
    const int width = static_cast<int>(lyapunov.size());
    if (width < 1 || height < 1) {
        return {};
    }
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) {
        return {};
    }
    image.fill(Qt::white);
    const int zero = static_cast<int>(std::lround(OrbitStripOffset(0.0, height)));
    for (int column = 0; column < width; ++column) {
        const double lambda = lyapunov[static_cast<std::size_t>(column)];
        if (static_cast<std::size_t>(column) < escape.size() &&
            escape[static_cast<std::size_t>(column)] >= 0) {
            for (int row = 0; row < height; ++row) {
                reinterpret_cast<QRgb*>(image.scanLine(row))[column] = kOrbitEscapeColour;
            }
            continue;
        }
        if (std::isnan(lambda)) {
            continue;
        }
        // NaN is out; the offset is clamped to 0..height, so the rounding
        // below stays in range.
        const int end = static_cast<int>(std::lround(OrbitStripOffset(lambda, height)));
        const QRgb colour = lambda < 0 ? kOrbitOrderColour : kOrbitChaosColour;
        for (int row = std::min(zero, end); row < std::max(zero, end) && row < height; ++row) {
            reinterpret_cast<QRgb*>(image.scanLine(row))[column] = colour;
        }
    }
    return image;
}

std::optional<OrbitPreview> OrbitPreviewRects(const OrbitView& shownView, QSize shownSize,
                                              const OrbitView& view, QRect area, bool rowsToo) {
    if (!IsValidOrbitView(shownView) || !IsValidOrbitView(view) || shownSize.isEmpty() ||
        area.isEmpty()) {
        return std::nullopt;
    }
    Interval sourceR, targetR;
    if (!MapAxis({shownView.rMin, shownView.rMax}, shownSize.width(), {view.rMin, view.rMax},
                 area.left(), area.width(), false, sourceR, targetR)) {
        return std::nullopt;
    }
    Interval sourceX{0, static_cast<double>(shownSize.height())};
    Interval targetX{static_cast<double>(area.top()),
                     static_cast<double>(area.top()) + area.height()};
    if (rowsToo &&
        !MapAxis({shownView.xMin, shownView.xMax}, shownSize.height(), {view.xMin, view.xMax},
                 area.top(), area.height(), true, sourceX, targetX)) {
        return std::nullopt;
    }
    return OrbitPreview{QRectF(QPointF(sourceR.lo, sourceX.lo), QPointF(sourceR.hi, sourceX.hi)),
                        QRectF(QPointF(targetR.lo, targetX.lo), QPointF(targetR.hi, targetX.hi))};
}

std::vector<OrbitPreviewPiece> OrbitPreviewPieces(const OrbitPreview& preview) {
    const QRectF& source = preview.source;
    const QRectF& target = preview.target;
    if (!(source.width() > 0 && source.height() > 0)) {
        return {};
    }
    std::vector<OrbitPreviewPiece> pieces;
    for (const Segment& row :
         SplitAxis(source.top(), source.bottom(), target.top(), target.bottom())) {
        for (const Segment& column :
             SplitAxis(source.left(), source.right(), target.left(), target.right())) {
            pieces.push_back(
                {QRect(QPoint(column.from, row.from), QPoint(column.to - 1, row.to - 1)),
                 QRectF(QPointF(column.targetFrom, row.targetFrom),
                        QPointF(column.targetTo, row.targetTo))});
        }
    }
    return pieces;
}

}  // namespace tarvel
