#pragma once
// The pop-up window that shows one run or one imported series.
//
// Whenever the window is to be painted as a whole (shown, restored, grown),
// it records its format's drawing into a display list and plays it onto a
// backing image: every call up to the next pause is drawn at once, a pause
// waits on a timer that ends on the animation's own clock (start plus the
// pauses so far, so drawing time never adds up), a beep is played. So the
// plane plot grows step by step while the window and the dialog keep
// answering input. A minimised or hidden window plays and sounds nothing and
// starts over when it is seen again; a window that grows repaints once its
// size has settled; one that shrinks keeps its picture. paintEvent only
// copies the backing image to the screen.

#include <QImage>
#include <QWidget>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "figure_render.h"
#include "recording_surface.h"
#include "run_record.h"

namespace tarvel {

class QImageSurface;
class Services;

class CPictureWindow : public QWidget {
  public:
    // A window that grows repaints as a whole once its size has stayed this
    // long: a resize drag replays the drawing once, not at every step.
    static constexpr int kResizeSettleMilliseconds = 200;

    // Created hidden, captioned "PixWindow", with no parent or owner.
    explicit CPictureWindow(Services& services);
    ~CPictureWindow() override;

    // Sets the window up for one run and shows it. Returns 1.
    int ShowRun(int format, int horzStep, double r, double x0, int optionFlag);
    // Sets the window up for a series computed elsewhere, shown as a wave plot
    // with a mid-line at the screen position (x, y). Returns 1.
    int ShowSeries(const std::string& title, int x, int y, int horzStep, const double* values,
                   int count);

    const RunRecord& Record() const { return m_record; }
    const QImage& BackingImage() const { return m_backing; }
    // True while a drawing waits on a pause.
    bool IsAnimating() const { return m_playContext != nullptr; }
    // The whole drawing as a figure, recorded afresh: the finished plot even
    // while the animation plays (see figure_export.h).
    FigureSource Figure() const;

    // Point readout and points export.
    void OnLButtonDown(int column);
    void OnRButtonDown();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    bool CheckWindow();
    // The caption and the plot in words, as the window's accessible name and
    // description.
    void Describe();
    void PlaceAndShow(int x, int y, int clientWidth, int clientHeight);
    bool CanBeSeen() const;
    // Paints the window as a whole now if it can be seen, else once it is
    // seen again.
    void RepaintWhole();
    // Records the whole drawing and starts playing it from the beginning.
    void OnPaint();
    void PlayOn();
    void StopPlaying();
    // Stops playing; the drawing starts over once the window is seen again.
    void StopUnseen();

    Services& m_services;
    RunRecord m_record;
    QImage m_backing;
    std::vector<SurfaceCall> m_displayList;
    std::size_t m_playPosition = 0;
    std::unique_ptr<QImageSurface> m_imageSurface;
    // The animation's own clock: its start and the sum of its pauses so far.
    std::chrono::steady_clock::time_point m_playStart;
    std::chrono::milliseconds m_pausedSoFar{0};
    // Owns the pending pause of the drawing being played: deleting it cancels
    // the pause, so a stopped or deleted window is never called back.
    std::unique_ptr<QObject> m_playContext;
    // Owns the wait for a grown window's size to settle, in the same way.
    std::unique_ptr<QObject> m_settleContext;
    // Set while minimised or hidden: the drawing starts over when seen again.
    bool m_repaintDue = false;
};

}  // namespace tarvel
