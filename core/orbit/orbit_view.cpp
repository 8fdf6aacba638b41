/*
 * Converts between pixels and the r and x they stand for, and derives new views by zooming and
 * panning. Each zoom or pan computes its wanted edges freely and then passes them through
 * ClampInto, which picks the limits of the given domain or of the logistic map. From there FitAxis
 * treats r and x separately, ordering, shifting and widening the two edges. The row mapping is
 * shared through OrbitRowMap, so both directions and the pixel zoom use the same rounded scale.
 */
#include "orbit_view.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace tarvel {
namespace {

bool IsValidSize(int pixels) {
    return pixels >= 1 && pixels <= kOrbitMaxPixels;
}

// The gap to the next larger double, the same for either sign; at 0 it is the smallest subnormal.
double Ulp(double value) {
    const double magnitude = std::abs(value);
    return std::nextafter(magnitude, std::numeric_limits<double>::infinity()) - magnitude;
}

// The narrowest span `pixels` pixels may cover between lo and hi.
double MinimumSpan(double lo, double hi, int pixels) {
    // The edge of larger magnitude has the coarsest spacing, so it decides. For hi between 2 and 4
    // an ulp is about 4.4e-16, and 1000 pixels need about 1.8e-12.
    const double perPixel = kOrbitMinUlpsPerPixel * Ulp(std::max(std::abs(lo), std::abs(hi)));
    return pixels * std::max(perPixel, kOrbitMinPixelSpan);
}

// Shifts [lo, hi] into [domainLo, domainHi] keeping its span, or takes the
// whole domain when the span does not fit.
void ShiftInto(double& lo, double& hi, double domainLo, double domainHi) {
    // In a domain of 0 to 5, [4.5, 5.5] becomes [4, 5]. The edge that touches the domain is
    // assigned exactly, so rounding cannot push it outside.
    const double span = hi - lo;
    if (span >= domainHi - domainLo) {
        lo = domainLo;
        hi = domainHi;
    } else if (lo < domainLo) {
        lo = domainLo;
        hi = domainLo + span;
    } else if (hi > domainHi) {
        hi = domainHi;
        lo = domainHi - span;
    }
}

void FitAxis(double& lo, double& hi, double domainLo, double domainHi, int pixels) {
    if (lo > hi) {
        std::swap(lo, hi);
    }
    // Shifting comes first because the minimum span depends on the size of the edges: measured far
    // outside the domain, it would be too large.
    ShiftInto(lo, hi, domainLo, domainHi);
    // Widening can move hi into the next binade, where the ulp doubles: a few
    // rounds settle it.
    for (int round = 0; round < 4; ++round) {
        const double minimum = MinimumSpan(lo, hi, pixels);
        if (hi - lo >= minimum) {
            break;
        }
        const double centre = lo + (hi - lo) / 2;
        lo = centre - minimum / 2;
        hi = centre + minimum / 2;
        // Widening about the centre can push an edge out of the domain again, so each round ends
        // with another shift.
        ShiftInto(lo, hi, domainLo, domainHi);
    }
}

bool IsNarrowerThanTwiceMinimum(double lo, double hi, int pixels) {
    // Below twice the minimum, halving the span would go under the minimum.
    return hi - lo < 2 * MinimumSpan(lo, hi, pixels);
}

// FitAxis may end up to a rounding short of the minimum: half of it is still
// far inside what keeps the scales finite and every pixel's centre distinct.
bool IsWideEnough(double lo, double hi, int pixels) {
    return hi - lo >= MinimumSpan(lo, hi, pixels) / 2;
}

}  // namespace

bool IsValidOrbitView(const OrbitView& view) {
    // The comparisons are false for NaN, and the bounds exclude infinities.
    return view.rMin >= 0 && view.rMin < view.rMax && view.rMax <= kOrbitRLimit && view.xMin >= 0 &&
           view.xMin < view.xMax && view.xMax <= 1;
}

bool IsValidOrbitView(const OrbitView& view, const OrbitView& domain) {
    return view.rMin >= domain.rMin && view.rMin < view.rMax && view.rMax <= domain.rMax &&
           view.xMin >= domain.xMin && view.xMin < view.xMax && view.xMax <= domain.xMax;
}

bool IsOrbitViewPrecise(const OrbitView& view, int width, int height) {
    return IsValidOrbitView(view) && IsValidSize(width) && IsValidSize(height) &&
           IsWideEnough(view.rMin, view.rMax, width) && IsWideEnough(view.xMin, view.xMax, height);
}

bool IsOrbitViewPrecise(const OrbitView& view, int width, int height, const OrbitView& domain) {
    // The view's edges are compared only with the domain's, so the domain must be finite for the
    // view to be.
    return std::isfinite(domain.rMin) && std::isfinite(domain.rMax) && std::isfinite(domain.xMin) &&
           std::isfinite(domain.xMax) && IsValidOrbitView(view, domain) && IsValidSize(width) &&
           IsValidSize(height) && IsWideEnough(view.rMin, view.rMax, width) &&
           IsWideEnough(view.xMin, view.xMax, height);
}

double OrbitColumnR(const OrbitView& view, int width, int column) {
    const double step = (view.rMax - view.rMin) / width;
    // From 2.5 to 4 over 1500 columns the step is 0.001, and column 0 is computed at 2.5005.
    return view.rMin + (column + 0.5) * step;
}

int OrbitColumnOf(const OrbitView& view, int width, double r) {
    if (!IsValidOrbitView(view) || !IsValidSize(width) || !(r >= view.rMin && r <= view.rMax)) {
        return -1;
    }
    // NaN (a zero step) and infinities (a subnormal one) never reach the
    // conversion to int.
    const double column = (r - view.rMin) / ((view.rMax - view.rMin) / width);
    if (!(column >= 0)) {
        return 0;
    }
    // r = rMax gives a quotient of about `width`, one past the end, and is put in the last column.
    return column < width - 1 ? static_cast<int>(column) : width - 1;
}

double OrbitRowX(const OrbitView& view, int height, int row) {
    const OrbitRowMap map(view, height);
    // Rows count down from xMax: over 0 to 1 with 1000 rows, row 0 is centred at 0.9995.
    return view.xMax - (row + 0.5) / map.scale;
}

int OrbitRowOf(const OrbitView& view, int height, double x) {
    if (!IsValidOrbitView(view) || !IsValidSize(height)) {
        return -1;
    }
    return OrbitRowMap(view, height).Row(x);
}

bool IsOrbitRAtPrecisionLimit(const OrbitView& view, int width) {
    return IsNarrowerThanTwiceMinimum(view.rMin, view.rMax, width);
}

bool IsOrbitXAtPrecisionLimit(const OrbitView& view, int height) {
    return IsNarrowerThanTwiceMinimum(view.xMin, view.xMax, height);
}

OrbitView ClampOrbitView(const OrbitView& wanted, int width, int height) {
    const bool finite = std::isfinite(wanted.rMin) && std::isfinite(wanted.rMax) &&
                        std::isfinite(wanted.xMin) && std::isfinite(wanted.xMax);
    if (!finite || !IsValidSize(width) || !IsValidSize(height)) {
        return kDefaultOrbitView;
    }
    OrbitView view = wanted;
    FitAxis(view.rMin, view.rMax, 0, kOrbitRLimit, width);
    FitAxis(view.xMin, view.xMax, 0, 1, height);
    return view;
}

OrbitView ClampOrbitView(const OrbitView& wanted, int width, int height, const OrbitView& domain) {
    const bool finite = std::isfinite(wanted.rMin) && std::isfinite(wanted.rMax) &&
                        std::isfinite(wanted.xMin) && std::isfinite(wanted.xMax);
    // Edges that are not finite are replaced before any arithmetic; the domain then goes through
    // the same fitting as a wanted view.
    OrbitView view = finite ? wanted : domain;
    if (!IsValidSize(width) || !IsValidSize(height)) {
        return domain;
    }
    FitAxis(view.rMin, view.rMax, domain.rMin, domain.rMax, width);
    FitAxis(view.xMin, view.xMax, domain.xMin, domain.xMax, height);
    return view;
}

namespace {

OrbitView ClampInto(const OrbitView& wanted, int width, int height,
                    const std::optional<OrbitView>& domain) {
    // Without a domain, a view with edges that are not finite becomes the default view instead of
    // a whole domain.
    return domain ? ClampOrbitView(wanted, width, height, *domain)
                  : ClampOrbitView(wanted, width, height);
}

}  // namespace

std::optional<OrbitView> ZoomOrbitToPixels(const OrbitView& view, int width, int height, int left,
                                           int top, int right, int bottom,
                                           const std::optional<OrbitView>& domain) {
    const bool valid = domain ? IsValidOrbitView(view, *domain) : IsValidOrbitView(view);
    if (!valid || !IsValidSize(width) || !IsValidSize(height)) {
        return std::nullopt;
    }
    // A drag may end outside the diagram: it zooms to the diagram's edge.
    left = std::clamp(left, 0, width);
    right = std::clamp(right, 0, width);
    top = std::clamp(top, 0, height);
    bottom = std::clamp(bottom, 0, height);
    // Tested after the clamping, so a drag wholly beyond one side gives nothing as well: -20 and
    // -5 both become 0.
    if (left == right || top == bottom) {
        return std::nullopt;
    }
    const double rStep = (view.rMax - view.rMin) / width;
    const double xScale = OrbitRowMap(view, height).scale;
    OrbitView zoomed;
    zoomed.rMin = view.rMin + std::min(left, right) * rStep;
    zoomed.rMax = view.rMin + std::max(left, right) * rStep;
    // The smaller row number lies higher up, so it gives the larger x.
    zoomed.xMax = view.xMax - std::min(top, bottom) / xScale;
    zoomed.xMin = view.xMax - std::max(top, bottom) / xScale;
    return ClampInto(zoomed, width, height, domain);
}

OrbitView ZoomOrbitR(const OrbitView& view, int width, int height, double rAnchor, double factor,
                     const std::optional<OrbitView>& domain) {
    // The negated test also catches NaN. The view is then not scaled, but it is still clamped.
    if (!(factor > 0) || !std::isfinite(factor)) {
        return ClampInto(view, width, height, domain);
    }
    if (!std::isfinite(rAnchor)) {
        rAnchor = view.rMin + (view.rMax - view.rMin) / 2;
    }
    OrbitView zoomed = view;
    // The anchor keeps its relative place until the clamp: 2 to 4 about 3.5 with factor 0.5 gives
    // 2.75 to 3.75, with 3.5 three quarters across both.
    zoomed.rMin = rAnchor - (rAnchor - view.rMin) * factor;
    zoomed.rMax = rAnchor + (view.rMax - rAnchor) * factor;
    return ClampInto(zoomed, width, height, domain);
}

OrbitView PanOrbitView(const OrbitView& view, int width, int height, double rFraction,
                       double xFraction, const std::optional<OrbitView>& domain) {
    OrbitView panned = view;
    // Each axis is tested alone, so a fraction that is not finite leaves its own axis unmoved and
    // the other still pans.
    if (std::isfinite(rFraction)) {
        const double shift = (view.rMax - view.rMin) * rFraction;
        panned.rMin += shift;
        panned.rMax += shift;
    }
    if (std::isfinite(xFraction)) {
        const double shift = (view.xMax - view.xMin) * xFraction;
        panned.xMin += shift;
        panned.xMax += shift;
    }
    // Past the domain's edge the clamp shifts the view back: [4, 5] panned by half its span
    // returns to [4, 5] when r ends at 5.
    return ClampInto(panned, width, height, domain);
}

std::optional<OrbitView> OrbitViewHistory::Back() {
    if (m_views.empty()) {
        return std::nullopt;
    }
    // Copied before the removal, since pop_back destroys the element that back() refers to.
    const OrbitView view = m_views.back();
    m_views.pop_back();
    return view;
}

}  // namespace tarvel
