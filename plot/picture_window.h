#pragma once
// The pop-up window that shows one run or one imported series.
//
// Whenever the window system asks for the window as a whole (shown, restored,
// resized), the window records its format's drawing into a display list and
// plays it onto a backing image: every call up to the next pause is drawn at
// once, a pause waits on a timer, a beep is played. So the plane plot grows
// step by step while the window and the dialog keep answering input.
// paintEvent only copies the backing image to the screen.

#include <QImage>
#include <QWidget>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "recording_surface.h"
#include "run_record.h"

namespace tarvel {

class QImageSurface;
class Services;

class CPictureWindow : public QWidget {
  public:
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

    // Point readout and points export.
    void OnLButtonDown(int column);
    void OnRButtonDown();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    bool CheckWindow();
    void PlaceAndShow(int x, int y, int clientWidth, int clientHeight);
    // Records the whole drawing and starts playing it from the beginning.
    void OnPaint();
    void PlayOn();
    void StopPlaying();

    Services& m_services;
    RunRecord m_record;
    QImage m_backing;
    std::vector<SurfaceCall> m_displayList;
    std::size_t m_playPosition = 0;
    std::unique_ptr<QImageSurface> m_imageSurface;
    // Owns the pending pause of the drawing being played: deleting it cancels
    // the pause, so a stopped or deleted window is never called back.
    std::unique_ptr<QObject> m_playContext;
};

}  // namespace tarvel
