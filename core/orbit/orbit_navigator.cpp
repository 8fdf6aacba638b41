/*
 * Holds the diagram's current view and moves it on user actions. Rectangle zoom, wheel and pan
 * each work out a candidate view and pass it to RecordAndSetView, which decides whether the old
 * view becomes a history step; Back, Home and SetDomain go through SetViewUnrecorded, which also
 * clears the limit and the run. The pixel size and the optional domain are shared by all of these,
 * since views are fitted to both.
 */
#include "orbit_navigator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tarvel {

std::string OrbitZoomLimitText(OrbitZoomLimit limit) {
    switch (limit) {
        case OrbitZoomLimit::Columns:
            return "Zoom limit: double precision cannot tell neighbouring columns apart";
        case OrbitZoomLimit::Rows:
            return "Zoom limit: double precision cannot tell neighbouring rows apart";
        case OrbitZoomLimit::None:
            break;
    }
    return "";
}

void OrbitNavigator::Resize(int width, int height) {
    // At least 1 each way, which keeps the division by m_width in WheelZoom defined.
    m_width = std::clamp(width, 1, kOrbitMaxPixels);
    m_height = std::clamp(height, 1, kOrbitMaxPixels);
    m_view = Clamped(m_view);
}

OrbitView OrbitNavigator::Clamped(const OrbitView& view) const {
    return m_domain ? ClampOrbitView(view, m_width, m_height, *m_domain)
                    : ClampOrbitView(view, m_width, m_height);
}

bool OrbitNavigator::SetDomain(const std::optional<OrbitView>& domain) {
    // The same r and x ranges mean the same place in both maps' diagrams:
    // the view stays, with its history.
    const bool sameDomain = m_domain.value_or(kOrbitDomain) == domain.value_or(kOrbitDomain);
    // Set before either call to Clamped below, which fits the view to m_domain.
    m_domain = domain;
    if (sameDomain) {
        return SetViewUnrecorded(Clamped(m_view));
    }
    m_history.Clear();
    return SetViewUnrecorded(Clamped(domain ? *domain : kDefaultOrbitView));
}

bool OrbitNavigator::ZoomToRectangle(int fromColumn, int fromRow, int toColumn, int toRow) {
    // Differences of clamped ints: no overflow whatever the mouse reports.
    fromColumn = std::clamp(fromColumn, -kOrbitMaxPixels, 2 * kOrbitMaxPixels);
    toColumn = std::clamp(toColumn, -kOrbitMaxPixels, 2 * kOrbitMaxPixels);
    fromRow = std::clamp(fromRow, -kOrbitMaxPixels, 2 * kOrbitMaxPixels);
    toRow = std::clamp(toRow, -kOrbitMaxPixels, 2 * kOrbitMaxPixels);
    // A drag from (100, 50) to (300, 52) spans 200 columns but only 2 rows, so r is zoomed and the
    // full height is passed for x, which keeps its range.
    const bool zoomR = std::abs(toColumn - fromColumn) >= kDragThreshold;
    const bool zoomX = std::abs(toRow - fromRow) >= kDragThreshold;
    if (!zoomR && !zoomX) {
        EndRun();
        return false;
    }
    const auto zoomed =
        ZoomOrbitToPixels(m_view, m_width, m_height, zoomR ? fromColumn : 0, zoomX ? fromRow : 0,
                          zoomR ? toColumn : m_width, zoomX ? toRow : m_height, m_domain);
    if (!zoomed) {
        // Wholly outside the diagram along an axis it zooms.
        EndRun();
        return false;
    }
    // Only an axis the drag zooms can report a limit; when both are at theirs, Columns is
    // reported.
    OrbitZoomLimit limit = OrbitZoomLimit::None;
    if (zoomR && IsOrbitRAtPrecisionLimit(*zoomed, m_width)) {
        limit = OrbitZoomLimit::Columns;
    } else if (zoomX && IsOrbitXAtPrecisionLimit(*zoomed, m_height)) {
        limit = OrbitZoomLimit::Rows;
    }
    return RecordAndSetView(*zoomed, limit, Run::None);
}

bool OrbitNavigator::WheelZoom(int column, double notches) {
    if (!std::isfinite(notches) || notches == 0) {
        return false;
    }
    // The half moves from the column's left edge to its centre: column 25 of 100 gives 0.255, so
    // over r from 2 to 4 the anchor is 2.51. Two notches then scale the range by 0.64, and one
    // notch back by 1.25.
    const double fraction = std::clamp((column + 0.5) / m_width, 0.0, 1.0);
    const double anchor = m_view.rMin + fraction * (m_view.rMax - m_view.rMin);
    const OrbitView zoomed =
        ZoomOrbitR(m_view, m_width, m_height, anchor, std::pow(kWheelZoom, notches), m_domain);
    // Zooming out reports no limit, even if the view is still at it.
    const bool limited = notches > 0 && IsOrbitRAtPrecisionLimit(zoomed, m_width);
    return RecordAndSetView(zoomed, limited ? OrbitZoomLimit::Columns : OrbitZoomLimit::None,
                            Run::Wheel);
}

bool OrbitNavigator::Pan(int rSteps, int xSteps) {
    const OrbitView panned = PanOrbitView(m_view, m_width, m_height, rSteps * kPanFraction,
                                          xSteps * kPanFraction, m_domain);
    return RecordAndSetView(panned, OrbitZoomLimit::None, Run::Pan);
}

bool OrbitNavigator::Back() {
    EndRun();
    // A run that came back to where it started left a step equal to the
    // current view: going back to it would change nothing, so it is skipped.
    while (const auto previous = m_history.Back()) {
        // Fitted again, because the diagram's size may have changed since the step was stored.
        const OrbitView view = Clamped(*previous);
        if (view != m_view) {
            return SetViewUnrecorded(view);
        }
    }
    return false;
}

bool OrbitNavigator::Home() {
    m_history.Clear();
    return SetViewUnrecorded(Clamped(m_domain ? *m_domain : kDefaultOrbitView));
}

bool OrbitNavigator::RecordAndSetView(const OrbitView& view, OrbitZoomLimit limit, Run run) {
    const bool continuesRun = run != Run::None && run == m_run;
    // Set even when the view does not move, so a zoom already stopped at the limit still reports
    // it.
    m_zoomLimit = limit;
    if (view == m_view) {
        // Nothing moved; an action of another kind still ends a run.
        if (!continuesRun) {
            m_run = Run::None;
        }
        return false;
    }
    // Three wheel notches in a row from view A push A once, at the first, so one Back returns to
    // A. The push has to come before m_view is overwritten.
    if (!continuesRun) {
        m_history.Push(m_view);
    }
    m_run = run;
    m_view = view;
    return true;
}

bool OrbitNavigator::SetViewUnrecorded(const OrbitView& view) {
    m_zoomLimit = OrbitZoomLimit::None;
    m_run = Run::None;
    const bool changed = view != m_view;
    m_view = view;
    return changed;
}

}  // namespace tarvel
