#pragma once
// Where the orbit diagram looks and how the user moves it: the current view of
// a diagram of a given size in pixels, zoom to a dragged rectangle, wheel zoom
// about a column, pan, Backspace (back) and Home, and the precision limit that
// stops a zoom, with its message. The window turns its events into these calls.
//
// History: every zoom to a rectangle is a step of its own; a run of wheel
// notches, or of arrow presses, with no other action between them is one step,
// so Backspace returns to where the user started turning. Back and Home record
// nothing; Home forgets the history.

#include <optional>
#include <string>

#include "orbit_view.h"

namespace tarvel {

// Why the last zoom stopped short, if it did.
enum class OrbitZoomLimit { None, Columns, Rows };

// What the status line says about the limit; empty for None.
std::string OrbitZoomLimitText(OrbitZoomLimit limit);

class OrbitNavigator {
  public:
    // A drag shorter than this along an axis keeps that axis's range.
    static constexpr int kDragThreshold = 4;
    // Each wheel notch scales the r range by this.
    static constexpr double kWheelZoom = 0.8;
    // An arrow press moves the view by this part of its span.
    static constexpr double kPanFraction = 0.1;

    // The default view of a 1 x 1 diagram.
    OrbitNavigator() = default;

    const OrbitView& View() const { return m_view; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    OrbitZoomLimit ZoomLimit() const { return m_zoomLimit; }
    bool CanGoBack() const { return !m_history.Empty(); }

    // The diagram's size, each way cut to 1..kOrbitMaxPixels; the view is fitted
    // to it (a wider diagram may need a wider range at the precision limit)
    // without a history step.
    void Resize(int width, int height);

    // Each returns whether the view changed. Positions are diagram pixels:
    // column 0 at the left, row 0 at the top.

    // The rectangle a drag spans, corners in either order, cut at the
    // diagram's edges. Along an axis where the drag is shorter than
    // kDragThreshold the range stays: a flat drag zooms r alone, a narrow one x
    // alone, and one short both ways zooms nothing.
    bool ZoomToRectangle(int fromColumn, int fromRow, int toColumn, int toRow);
    // r scaled by kWheelZoom per notch (negative notches zoom out) about the
    // r at the centre of `column` (cut to the diagram).
    bool WheelZoom(int column, double notches);
    // The view moved by whole kPanFraction steps of its span: r to the right,
    // x up. It stops at the domain's edges.
    bool Pan(int rSteps, int xSteps);
    // The view before the last step; false when there is none.
    bool Back();
    // The whole diagram, with the history forgotten.
    bool Home();
    // Another map's whole diagram (OrbitMapDomain), or nothing for the
    // logistic map's. Where the new domain is the old one (the sine and the
    // power maps share theirs) the view and its history stay; otherwise the
    // view becomes the whole domain (the logistic map's default view) and the
    // history, of another map, is forgotten. Returns whether the view changed.
    bool SetDomain(const std::optional<OrbitView>& domain);
    const std::optional<OrbitView>& Domain() const { return m_domain; }
    // Anything else the user does ends a run of wheel notches or arrow
    // presses: the next one starts a new history step.
    void EndRun() { m_run = Run::None; }
    // Another change (the counts, the size, x(0)) ends what ZoomLimit said.
    void ClearZoomLimit() { m_zoomLimit = OrbitZoomLimit::None; }

  private:
    enum class Run { None, Wheel, Pan };

    // Goes to `view`, recording the current view as a history step unless
    // this continues a run of the same kind.
    bool RecordAndSetView(const OrbitView& view, OrbitZoomLimit limit, Run run);
    // Goes to `view` recording nothing; clears the limit and ends any run.
    bool SetViewUnrecorded(const OrbitView& view);

    // Fitted to the current domain.
    OrbitView Clamped(const OrbitView& view) const;

    OrbitView m_view;
    std::optional<OrbitView> m_domain;
    OrbitViewHistory m_history;
    OrbitZoomLimit m_zoomLimit = OrbitZoomLimit::None;
    Run m_run = Run::None;
    int m_width = 1;
    int m_height = 1;
};

}  // namespace tarvel
