/*
 * Draws a plot by playing a list of recorded drawing calls into a backing image. ShowRun and
 * ShowSeries fill m_record and place the window, after which RepaintWhole leads to OnPaint, which
 * records the calls, and PlayOn, which replays them. PlayOn returns at each pause and is called
 * again later to continue from m_playPosition. paintEvent only copies the image, so an ordinary
 * repaint does not restart the play. Hiding or minimising abandons the play and sets m_repaintDue,
 * and the plot starts from the beginning once the window is seen again.
 */
#include "picture_window.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QResizeEvent>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <variant>

#include "figure_actions.h"
#include "paint_record.h"
#include "plot_description.h"
#include "plotted_values.h"
#include "point_readout.h"
#include "points_export.h"
#include "run_setup.h"
#include "services.h"
#include "surface_qt.h"

namespace tarvel {

CPictureWindow::CPictureWindow(Services& services) : QWidget(nullptr), m_services(services) {
    setWindowTitle(QStringLiteral("PixWindow"));
    setCursor(Qt::ArrowCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    // Make the native window now, as the set-up checks that it exists.
    create();
    // Ctrl+S, Ctrl+C and Ctrl+P: the window's figure.
    new FigureActions(*this, m_services, [this] { return Figure(); });
}

CPictureWindow::~CPictureWindow() {
    // Calls off a pending pause, whose callback would otherwise refer to a destroyed window.
    StopPlaying();
}

bool CPictureWindow::CheckWindow() {
    if (testAttribute(Qt::WA_WState_Created) && windowHandle() != nullptr) {
        return true;
    }
    m_services.ShowMessage("Failed to Create Window.", MessageKind::Error);
    m_services.ExitProcess(-1);
    // The code does not count on ExitProcess ending things at once: false makes the callers leave
    // without showing anything.
    return false;
}

// Returns 1 on every path, as ShowSeries does, so the result does not tell whether a plot was
// shown.
int CPictureWindow::ShowRun(int format, int horzStep, double r, double x0, int optionFlag) {
    if (!CheckWindow()) {
        return 1;
    }
    const int screenWidth = m_services.ScreenWidth();
    const PlotArea area = PrepareRun(
        m_record, format, horzStep, r, x0, optionFlag, screenWidth,
        [this](const std::string& text) { m_services.ShowMessage(text, MessageKind::Notice); },
        [this](int code) { m_services.ExitProcess(code); });
    // An empty area means there is nothing to show; the window keeps its old title, size and
    // picture.
    if (area.width <= 0 || area.height <= 0) {
        return 1;
    }
    setWindowTitle(QString::fromStdString(m_record.m_strTitle));
    Describe();
    PlaceAndShow(0, 0, area.width, area.height);
    return 1;
}

int CPictureWindow::ShowSeries(const std::string& title, int x, int y, int horzStep,
                               const double* values, int count) {
    if (!CheckWindow()) {
        return 1;
    }
    const int screenWidth = m_services.ScreenWidth();
    m_record.m_nHorzStep = horzStep;
    m_record.m_bMultipleRuns = 0;
    m_record.m_nFormat = FORMAT_WAVE;
    // Limits the count to what m_dX is filled up to: -5 becomes 0, and values beyond MAX_POINTS
    // are dropped. The loop below copies the rest, so the caller's array is not needed afterwards.
    m_record.m_nPoints = count < 0 ? 0 : (count > MAX_POINTS ? MAX_POINTS : count);
    m_record.m_bMidline = 1;
    setWindowTitle(QString::fromStdString(title));
    for (int i = 0; i < m_record.m_nPoints; ++i) {
        m_record.m_dX[i] = values[i];
    }
    Describe();
    const PlotArea area = FormatPlotArea(FORMAT_WAVE, screenWidth);
    PlaceAndShow(x, y, area.width, area.height);
    return 1;
}

void CPictureWindow::Describe() {
    // The picture is pixels only: a screen reader reads the caption and this.
    setAccessibleName(windowTitle());
    setAccessibleDescription(QString::fromStdString(PlotDescription(m_record)));
}

void CPictureWindow::PlaceAndShow(int x, int y, int clientWidth, int clientHeight) {
    // The client area gets the plot area's size; the frame goes to (x, y).
    resize(clientWidth, clientHeight);
    move(x, y);
    // Cleared before show(), because showEvent would otherwise start a repaint of its own just
    // before the one at the end of this method.
    m_repaintDue = false;
    show();
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
    RepaintWhole();
}

bool CPictureWindow::CanBeSeen() const {
    // A minimised window stays "visible" to Qt: its state tells.
    return isVisible() && !isMinimized();
}

void CPictureWindow::RepaintWhole() {
    // Drops a waiting resize repaint, as this call takes its place.
    m_settleContext.reset();
    if (!CanBeSeen()) {
        StopUnseen();
        return;
    }
    m_repaintDue = false;
    OnPaint();
}

void CPictureWindow::OnPaint() {
    // Has to come first: the old surface draws into m_backing, which is replaced below.
    StopPlaying();
    RecordingSurface recording;
    if (!PaintRunRecord(recording, m_record, width(), height())) {
        m_services.ShowMessage("Program Bug: Unknown Output Format", MessageKind::Notice);
        m_services.ExitProcess(-1);
        return;
    }
    m_displayList = recording.TakeCalls();
    m_playPosition = 0;

    const qreal ratio = devicePixelRatioF();
    // The image has the screen's real pixels: 400 by 300 at a ratio of 1.5 becomes 600 by 450.
    // Setting the ratio on it makes it count as 400 by 300 again when painted. A new QImage holds
    // undefined pixels, hence the fill.
    m_backing = QImage(QSize(width(), height()) * ratio, QImage::Format_RGB32);
    m_backing.setDevicePixelRatio(ratio);
    m_backing.fill(Qt::white);
    m_imageSurface = std::make_unique<QImageSurface>(m_backing, ratio);
    m_playContext = std::make_unique<QObject>();
    m_playStart = std::chrono::steady_clock::now();
    m_pausedSoFar = std::chrono::milliseconds(0);
    PlayOn();
}

void CPictureWindow::PlayOn() {
    while (m_playPosition < m_displayList.size()) {
        // The position moves on before the call is handled, so resuming after a pause starts with
        // the next call and not with the same pause.
        const SurfaceCall& call = m_displayList[m_playPosition++];
        if (const auto* pause = std::get_if<SleepCall>(&call)) {
            // Shows what has been drawn so far; returning below lets the event loop paint it
            // during the wait.
            update();
            // Adds up the pauses since m_playStart: pauses of 100 and 50 are passed on as totals
            // of 100 and 150. A negative length adds nothing.
            m_pausedSoFar += std::chrono::milliseconds(std::max(pause->milliseconds, 0));
            m_services.Pause({pause->milliseconds, m_playStart, m_pausedSoFar}, m_playContext.get(),
                             [this] { PlayOn(); });
            return;
        }
        if (const auto* beep = std::get_if<MessageBeepCall>(&call)) {
            m_services.MessageBeep(beep->type);
        } else {
            Replay(call, *m_imageSurface);
        }
    }
    update();
    // The play is over, and the finished picture stays in m_backing.
    m_playContext.reset();
    m_imageSurface.reset();
}

// m_playContext stands for the play under way, and destroying it is what calls off its pending
// pause. The picture stays as far as it was drawn.
void CPictureWindow::StopPlaying() {
    m_playContext.reset();
    m_imageSurface.reset();
}

// The play is given up, not suspended: m_repaintDue makes the next showing start it from the
// beginning.
void CPictureWindow::StopUnseen() {
    StopPlaying();
    m_settleContext.reset();
    m_repaintDue = true;
}

void CPictureWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // A grown window shows white beyond its picture until it is repainted.
    const QRect picture(QPoint(0, 0), m_backing.deviceIndependentSize().toSize());
    // The image covers only the size it was made for, so the exposed parts outside it must be
    // filled here.
    for (const QRect& strip : event->region() - picture) {
        painter.fillRect(strip, Qt::white);
    }
    painter.drawImage(QPoint(0, 0), m_backing);
}

void CPictureWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Seen again after being minimised or hidden: draw everything again.
    if (m_repaintDue || event->spontaneous()) {
        RepaintWhole();
    }
}

void CPictureWindow::hideEvent(QHideEvent* event) {
    // Also on minimising, where Qt sends a spontaneous hide.
    StopUnseen();
    QWidget::hideEvent(event);
}

void CPictureWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange) {
        // Minimising and restoring can arrive as a state change alone, so both are handled here
        // too. Checking m_repaintDue keeps other changes, such as maximising, from restarting the
        // play.
        if (isMinimized()) {
            StopUnseen();
        } else if (m_repaintDue && isVisible()) {
            RepaintWhole();
        }
    }
    QWidget::changeEvent(event);
}

void CPictureWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Shrinking keeps the picture as it is. Before the first paint there is
    // nothing to redo; an unseen window starts over when seen anyway.
    const QSize size = event->size();
    const QSize old = event->oldSize();
    // Growth in one direction is enough: going from 400 by 300 to 500 by 200 counts as grown.
    const bool grown = size.width() > old.width() || size.height() > old.height();
    if (!grown || m_backing.isNull() || !CanBeSeen()) {
        return;
    }
    // Each step of a drag starts the wait again: one repaint once it settles.
    m_settleContext = std::make_unique<QObject>();
    // Replacing m_settleContext has just destroyed the previous wait's context. This wait is a
    // single pause counted from now, unlike the running total in PlayOn.
    const std::chrono::milliseconds settle(kResizeSettleMilliseconds);
    m_services.Pause({kResizeSettleMilliseconds, std::chrono::steady_clock::now(), settle},
                     m_settleContext.get(), [this] { RepaintWhole(); });
}

void CPictureWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const double column = std::floor(event->position().x());
        // Converting a double outside int's range is undefined, so a column that is not finite or
        // is too large becomes 0. Flooring puts -0.5 in column -1 and not in column 0.
        OnLButtonDown(std::isfinite(column) && std::abs(column) < 1e9 ? static_cast<int>(column)
                                                                      : 0);
    } else if (event->button() == Qt::RightButton) {
        OnRButtonDown();
    }
}

void CPictureWindow::OnLButtonDown(int column) {
    m_services.ShowMessage(PointReadoutText(m_record, column), MessageKind::Notice);
}

void CPictureWindow::OnRButtonDown() {
    ExportPoints(m_record, m_services);
}

FigureSource CPictureWindow::Figure() const {
    // Records the plot anew and does not use m_displayList, so the figure is complete and fits the
    // present size even during a play or after the window has shrunk.
    RecordingSurface recording;
    PaintRunRecord(recording, m_record, width(), height());
    FigureSource source = FigureSourceOf(*this);
    source.drawing = recording.TakeCalls();
    source.offersAnimation = m_record.m_nFormat == FORMAT_PLANE;
    // Only an imported series draws the mid-line.
    source.values = PlottedValuesText(m_record, m_record.m_bMidline == 1);
    return source;
}

}  // namespace tarvel
