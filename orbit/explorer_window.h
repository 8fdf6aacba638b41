#pragma once
// The explorer window: r and x(0) swept live, with the cobweb of f^k, the time
// series and the histogram of visited x, a status line and two sliders.
//
// Every change stores the new state, shows it in the caption and the sliders
// and asks for its frame; frames are computed off the GUI thread
// (ExplorerJob), only the newest request's frame is ever shown (NewestRequest:
// a change back to the frame on screen cancels the one on its way), and
// painting draws whatever frame is newest. A burst of changes so gives a few
// paints. A closed window computes nothing; it asks again when shown.
//
// Keys: Left/Right r by 0.001 (Shift 0.0001, Ctrl 0.01), Up/Down x(0) the
// same, 1 to 8 the iterate k, [ and ] N down or up the round numbers 10, 20,
// 50, 100 ..., Home the dialog's values, Enter writes r and x(0) into the
// dialog, F1 lists the keys and the mouse's actions. Mouse: a click or drag in
// the cobweb sets x(0); the wheel over any panel moves r by 0.001 a notch.
//
// A screen reader gets the caption, the picture in words and the status line.

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "explorer_link.h"
#include "explorer_model.h"
#include "explorer_panels.h"
#include "newest_request.h"
#include "unimodal_map.h"

class QLabel;
class QSlider;

namespace tarvel {

class ExplorerJob;
class KeysHelpWindow;
class MapChooser;
class Services;
class StatusLineAccessible;

class ExplorerWindow : public QWidget {
  public:
    static constexpr int kDefaultWidth = 1200;
    static constexpr int kDefaultHeight = 800;
    // Slider positions per unit of r and of x(0).
    static constexpr int kSliderScale = 1000;

    // Created hidden, with no parent, at the dialog's values; `link` must
    // outlive the window.
    explicit ExplorerWindow(ExplorerLink& link);
    // Stops the computation before anything it reports to goes away.
    ~ExplorerWindow() override;

    const ExplorerState& State() const { return m_state; }
    // The frame on screen, perhaps of an earlier state.
    const ExplorerFrame* ShownFrame() const {
        return m_frames.Shown() ? &*m_frames.Shown() : nullptr;
    }
    // A frame is on its way.
    bool IsComputing() const { return m_frames.Computing(); }
    ExplorerLayout Layout() const;
    QString StatusText() const;
    QSlider& RSlider() const { return *m_r.slider; }
    QSlider& X0Slider() const { return *m_x0.slider; }
    // The list of keys and mouse actions, once F1 has opened it.
    KeysHelpWindow* KeysHelpOpened() const { return m_keysHelp; }

    // Moves to `state` (kept within its limits): the one way the state changes.
    void SetState(const ExplorerState& state);
    void SetR(double r);
    // What the orbit diagram marks: r while the window is open, nothing once
    // it is closed (it stays, hidden) or gone.
    std::optional<double> MarkerR() const;
    // Called with MarkerR() whenever it changes: r moves, the window opens,
    // closes or goes.
    void SetMarkerChanged(std::function<void(std::optional<double>)> changed) {
        m_markerChanged = std::move(changed);
    }
    // Ctrl+S, Ctrl+C and Ctrl+P: the panels and the status line as a figure;
    // Ctrl+C also copies the status line and the series as text.
    // `services` must outlive the window.
    void EnableFigureKeys(Services& services);

    // What the keys and the mouse do; positions in client coordinates.
    void OnHome();
    void OnEnter();
    void OnCobwebPoint(QPoint point);
    // F1: the keys and the mouse's actions, in a small window that Esc closes.
    void OnShowKeysHelp();
    // M / Shift+M: the next / previous map.
    void OnStepMap(int steps);
    // The map's combo box and its field for z or a formula.
    MapChooser* Chooser() const { return m_mapChooser; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // Home and Enter mean the same with a slider focused.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildControls();
    void PlaceControls();
    void ShowStateInControls();
    // Asks for the frame of the current state at the current size while the
    // window is shown; nothing while it is closed.
    void Request();
    void OnFrameReady();
    void OnMapChanged();
    // The sliders' row into a figure.
    void PaintControls(QPainter& painter);

    ExplorerLink& m_link;
    // The status line as text for a screen reader; a child of the window.
    StatusLineAccessible* m_statusLine = nullptr;
    ExplorerState m_state;
    // The frame on screen and the request on its way to the job.
    NewestRequest<ExplorerRequest, ExplorerFrame> m_frames;
    std::function<void(std::optional<double>)> m_markerChanged;
    bool m_open = false;  // shown and not closed since
    bool m_dragging = false;
    int m_wheelAngle = 0;                  // eighths of a degree not yet a whole notch
    KeysHelpWindow* m_keysHelp = nullptr;  // a child: Qt deletes it
    MapChooser* m_mapChooser = nullptr;    // a child too
    int m_mapSubscription = 0;
    // The map the state's r was chosen for.
    UnimodalMap m_stateMap = LogisticMap();
    // Said first on the status line until the state or the map changes: an
    // Enter that wrote nothing into the dialog.
    std::string m_notice;

    // A slider with its name and the value it stands at.
    struct Control {
        QLabel* name = nullptr;
        QSlider* slider = nullptr;
        QLabel* value = nullptr;
    };
    Control m_r;
    Control m_x0;

    // Last: its thread reports to this window, so it goes first.
    std::unique_ptr<ExplorerJob> m_job;
};

}  // namespace tarvel
