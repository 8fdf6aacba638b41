#include "orbit_preview.h"

#include <algorithm>
#include <cmath>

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

std::optional<OrbitPreviewArea> OrbitPreviewOf(const OrbitView& shownView, int shownWidth,
                                               int shownHeight, const OrbitView& view,
                                               PixelRect area, bool rowsToo) {
    if (!IsValidOrbitView(shownView) || !IsValidOrbitView(view) || shownWidth <= 0 ||
        shownHeight <= 0 || area.width <= 0 || area.height <= 0) {
        return std::nullopt;
    }
    Interval sourceR, targetR;
    if (!MapAxis({shownView.rMin, shownView.rMax}, shownWidth, {view.rMin, view.rMax}, area.x,
                 area.width, false, sourceR, targetR)) {
        return std::nullopt;
    }
    Interval sourceX{0, static_cast<double>(shownHeight)};
    Interval targetX{static_cast<double>(area.y), static_cast<double>(area.y) + area.height};
    if (rowsToo && !MapAxis({shownView.xMin, shownView.xMax}, shownHeight, {view.xMin, view.xMax},
                            area.y, area.height, true, sourceX, targetX)) {
        return std::nullopt;
    }
    return OrbitPreviewArea{
        PaintRect{sourceR.lo, sourceX.lo, sourceR.hi - sourceR.lo, sourceX.hi - sourceX.lo},
        PaintRect{targetR.lo, targetX.lo, targetR.hi - targetR.lo, targetX.hi - targetX.lo}};
}

std::vector<OrbitPreviewTile> OrbitPreviewTiles(const OrbitPreviewArea& preview) {
    const PaintRect& source = preview.source;
    const PaintRect& target = preview.target;
    if (!(source.width > 0 && source.height > 0)) {
        return {};
    }
    std::vector<OrbitPreviewTile> tiles;
    for (const Segment& row : SplitAxis(source.y, source.Bottom(), target.y, target.Bottom())) {
        for (const Segment& column :
             SplitAxis(source.x, source.Right(), target.x, target.Right())) {
            tiles.push_back(
                {PixelRect{column.from, row.from, column.to - column.from, row.to - row.from},
                 PaintRect{column.targetFrom, row.targetFrom, column.targetTo - column.targetFrom,
                           row.targetTo - row.targetFrom}});
        }
    }
    return tiles;
}

}  // namespace tarvel
