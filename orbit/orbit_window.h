#pragma once
// The orbit diagram window: for every pixel column of r, the long-run values of
// x as grey levels of their visits, the Lyapunov exponent in a strip below,
// the r of the main dialog's last run as a dashed marker and the explorer's r
// as a solid one.
//
// The diagram is computed off the GUI thread (OrbitJob, on every core): a new
// view or size cancels the computation in progress, and the previous picture,
// mapped onto the new view, stays until the new one is ready. What labels the
// diagram (the status line's and the figure's x(0) and counts, the copied
// values, the description) is of the request it was computed with, so a
// label never names a diagram still on its way.
//
// Mouse: a click puts the column's r into the dialog's r box, a double-click
// also runs the plane plot; a drag zooms into its rectangle (a flat drag zooms
// r alone, a narrow one x alone), the wheel zooms r about the cursor, and a
// move with Shift held sweeps the explorer's r. Keys:
// Backspace back, Home the whole diagram, arrows pan, + and - double or halve
// the transient and plotted iterations, F marks the period-doubling cascade
// on the diagram, Ctrl+T opens its table, F1 lists the keys and the mouse's
// actions. Where the view goes and what
// history it keeps is OrbitNavigator's; the window turns events into its
// calls.
//
// On a high-DPI screen the diagram and the strip are computed and drawn at
// device pixels (orbit_device_request.h); the caption, readouts and
// navigation stay in logical pixels.
//
// A screen reader gets the caption, the diagram in words and the status line.
//
// Its sources: orbit_window.cpp the state (layout, caption, computation),
// orbit_window_input.cpp the mouse and keys, orbit_window_paint.cpp painting
// (cascade_marks_paint.cpp the cascade's marks).

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "newest_request.h"
#include "orbit_diagram.h"
#include "orbit_diagram_style.h"
#include "orbit_navigator.h"
#include "orbit_text.h"
#include "orbit_view.h"

namespace tarvel {

class Services;
class StatusLineAccessible;

class CascadeWindow;
class KeysHelpWindow;
class OrbitDiagramLink;
class OrbitJob;
class MapChooser;

class OrbitWindow : public QWidget {
  public:
    // Where things go in the client area, in pixels: the diagram's top-left
    // corner and the space around and below it.
    static constexpr int kLeftMargin = orbit_style::kLeftMargin;
    static constexpr int kTopMargin = orbit_style::kTopMargin;
    static constexpr int kRightMargin = orbit_style::kRightMargin;
    static constexpr int kStripGap = orbit_style::kStripGap;
    static constexpr int kStripHeight = orbit_style::kStripHeight;
    static constexpr int kTickLabelHeight = orbit_style::kTickLabelHeight;
    static constexpr int kStatusHeight = orbit_style::kStatusHeight;
    // The diagram's size when the window opens (fitted to smaller screens).
    static constexpr int kDefaultDiagramWidth = 900;
    static constexpr int kDefaultDiagramHeight = 520;

    static constexpr int kDefaultIterations = 1000;
    // + and - stay within these, for the transient and the plotted counts.
    static constexpr int kMinIterations = 125;
    static constexpr int kMaxIterations = 256000;

    // Created hidden, with no parent; `link` must outlive the window.
    explicit OrbitWindow(OrbitDiagramLink& link);
    // Stops the computation before anything it reports to goes away.
    ~OrbitWindow() override;

    // The diagram last computed, as it is drawn (perhaps of an earlier view,
    // stretched to the current one until the new diagram is ready). Its
    // request, images and columns are in device pixels.
    struct DrawnDiagram {
        OrbitRequest request;
        std::vector<double> lyapunov;
        std::vector<double> lyapunovError;
        std::vector<int> period;
        std::vector<int> escape;
        QImage density;
        QImage strip;
    };

    const OrbitView& View() const { return m_navigator.View(); }
    // The diagram's pixels in the client area: never empty, at most
    // kOrbitMaxPixels each way (a tiny window gets a 1 x 1 diagram).
    QRect DiagramRect() const;
    QRect StripRect() const;
    int Transient() const { return m_transient; }
    int Plotted() const { return m_plotted; }
    bool IsComputing() const { return m_diagrams.Computing(); }
    // The newest computation ran out of memory (cleared by the next one).
    bool RanOutOfMemory() const { return m_outOfMemory; }
    // Null until the first diagram is ready.
    const DrawnDiagram* Drawn() const {
        return m_diagrams.Shown() ? m_diagrams.Shown()->get() : nullptr;
    }
    // What the window asks the job for now: the current view, size (at
    // device pixels), x(0) and iterations.
    OrbitRequest CurrentRequest() const;
    // The drawn diagram is of the current view at the current size, so its
    // columns can be read out.
    bool DrawnIsCurrent() const;
    std::optional<double> MarkerR() const { return m_markerR; }
    bool CascadeMarksShown() const { return m_cascadeMarksShown; }
    // The table window, once Ctrl+T has opened it (it stays until this
    // window goes, hidden when closed).
    CascadeWindow* CascadeTableWindow() const { return m_cascadeWindow; }
    // The list of keys and mouse actions, once F1 has opened it.
    KeysHelpWindow* KeysHelpOpened() const { return m_keysHelp; }
    std::optional<double> ExplorerMarkerR() const { return m_explorerR; }
    QString StatusText() const;
    // A figure's line under the plot: the view, and the x(0) and counts of the
    // diagram drawn; never the hint, "computing..." or the mouse's readout.
    QString FigureLine() const;
    // The window as a figure, recorded now: paints it on any painter, in
    // logical pixels, as it was at this call.
    std::function<void(QPainter&)> RecordFigure() const;

    // The r of the main dialog's last run.
    void SetMarkerR(double r);
    // The main dialog ran r: the marker moves there, and the diagram is
    // computed again when the dialog's x(0) is not the one it was drawn from.
    void OnDialogRun(double r);
    // The dialog's x(0) was set without a run (the explorer's Enter): the
    // diagram is computed again as after a run; the run's marker stays.
    void OnDialogX0Changed();
    // The explorer's r, a second marker, solid and in a colour of its own;
    // nothing while the explorer is closed.
    void SetExplorerMarkerR(std::optional<double> r);
    // Ctrl+S, Ctrl+C and Ctrl+P: the window as a figure (figure_export.h);
    // the cascade's table gets its own Ctrl+S and Ctrl+P through the same
    // services. `services` must outlive the window.
    void EnableFigureKeys(Services& services);

    // What the mouse and the keys do; positions in client coordinates.
    void OnClick(QPoint point);
    void OnDoubleClick(QPoint point);
    // Shift + mouse move: the column's r to the explorer.
    void OnSweep(QPoint point);
    void OnDragZoom(QPoint from, QPoint to);
    void OnWheelZoom(QPoint point, double notches);
    void OnBack();
    void OnHome();
    // By whole OrbitNavigator::kPanFraction steps: r to the right, x up.
    void OnPan(int rSteps, int xSteps);
    void OnMoreIterations();
    void OnFewerIterations();
    // F: the cascade's marks on or off.
    void OnToggleCascadeMarks();
    // Ctrl+T: the cascade's table, opened once and raised after that.
    void OnShowCascadeTable();
    // F1: the keys and the mouse's actions, in a small window that Esc closes.
    void OnShowKeysHelp();
    // M / Shift+M: the next / previous map of the chooser's list.
    void OnStepMap(int steps);
    // The map's combo box and its field for z or a formula.
    MapChooser* Chooser() const { return m_mapChooser; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // A move to a screen of another device pixel ratio computes again.
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    int DiagramHeight() const;
    // Makes room at the left for the x labels of the current view.
    void FitLeftMargin();
    // The column under the point, or -1 outside the diagram.
    int ColumnAt(QPoint point) const;
    // The column under the point in the diagram or the lambda strip, or -1.
    int ReadoutColumnAt(QPoint point) const;
    // Puts the r of the column under the point into the dialog's r box and
    // the marker; false outside the diagram.
    bool SendColumnRToDialog(QPoint point);
    // Lays the window out for the navigator's view (the x labels' margin, the
    // diagram's size), names the view in the caption, the one place that
    // does, and asks for its diagram.
    void ApplyView();
    // The caption and the diagram in words, as the window's accessible name
    // and description.
    void Describe();
    // After a navigator call: the new view applied, or the status repainted.
    void AfterNavigation(bool viewChanged);
    void SetIterations(int count);
    // Asks for the diagram of the current request while the window is shown
    // and the request is valid (NewestRequest: on screen or on its way
    // already costs nothing); otherwise cancels what is on its way.
    void Recompute();
    // The x(0) and counts the labels name: those of the diagram drawn, or of
    // the current request before the first one.
    OrbitRequest LabelledRequest() const;
    void OnDiagramReady();
    // The current map changed: its domain, caption, diagram and table.
    void OnMapChanged();
    // The chooser in the status line's right end.
    void PlaceChooser();

    // What a paint draws, taken at one moment: the screen's at each paint, a
    // figure's when its key is pressed, so that nothing after (a diagram
    // coming in, a resize, the mouse) changes what is saved.
    struct Frame {
        QSize size;
        QRect area;
        QRect strip;
        QSize devicePixels;  // the diagram's, as the current view is computed
        OrbitView view;
        std::shared_ptr<const DrawnDiagram> drawn;
        std::optional<double> markerR;
        std::optional<double> explorerR;
        bool cascadeMarks = false;
        QFont font;
        std::optional<QRect> band;    // the rubber band; never in a figure
        QString line;                 // the status line, or the figure's line
        int statusControlsWidth = 0;  // the chooser's end of the status line
    };
    Frame TakeFrame(bool figure) const;
    static void PaintFrame(QPainter& painter, const Frame& f);

    OrbitDiagramLink& m_link;
    // The status line as text for a screen reader; a child of the window.
    StatusLineAccessible* m_statusLine = nullptr;
    OrbitNavigator m_navigator;
    int m_transient = kDefaultIterations;
    int m_plotted = kDefaultIterations;
    std::optional<double> m_markerR;
    bool m_cascadeMarksShown = false;
    CascadeWindow* m_cascadeWindow = nullptr;  // a child: Qt deletes it
    KeysHelpWindow* m_keysHelp = nullptr;      // a child too
    Services* m_figureServices = nullptr;      // as EnableFigureKeys got them
    std::optional<double> m_explorerR;
    int m_diagramLeft = kLeftMargin;
    MapChooser* m_mapChooser = nullptr;  // a child
    int m_mapSubscription = 0;
    // Said first on the status line until the map or the view changes: a
    // click that wrote nothing into the dialog.
    std::string m_notice;

    bool m_outOfMemory = false;
    // The diagram drawn, shared with the frames painted or recorded from it,
    // and the request on its way to the job.
    NewestRequest<OrbitRequest, std::shared_ptr<const DrawnDiagram>> m_diagrams;

    std::optional<QPoint> m_dragStart;
    QPoint m_dragEnd;
    std::optional<QPoint> m_mouse;

    // Last: its thread reports to this window, so it is the first to go (the
    // destructor stops it before anything else).
    std::unique_ptr<OrbitJob> m_job;
};

}  // namespace tarvel
