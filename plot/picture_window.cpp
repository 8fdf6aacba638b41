#include "picture_window.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <cmath>
#include <variant>

#include "paint_record.h"
#include "point_readout.h"
#include "points_file.h"
#include "run_setup.h"
#include "safe_write.h"
#include "services.h"
#include "surface_qt.h"

namespace tarvel {

namespace {

const char* const kPointsFilter = "TXT Files (*.txt) | *.txt | All Files (*.*) | *.* ||";

}  // namespace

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
}

CPictureWindow::~CPictureWindow() {
    StopPlaying();
}

bool CPictureWindow::CheckWindow() {
    if (testAttribute(Qt::WA_WState_Created) && windowHandle() != nullptr) {
        return true;
    }
    m_services.ShowMessage("Failed to Create Window.", MessageKind::Error);
    m_services.ExitProcess(-1);
    return false;
}

int CPictureWindow::ShowRun(int format, int horzStep, double r, double x0, int optionFlag) {
    if (!CheckWindow()) {
        return 1;
    }
    const int screenWidth = m_services.ScreenWidth();
    const PlotArea area = PrepareRun(
        m_record, format, horzStep, r, x0, optionFlag, screenWidth,
        [this](const std::string& text) { m_services.ShowMessage(text, MessageKind::Notice); },
        [this](int code) { m_services.ExitProcess(code); });
    if (area.width <= 0 || area.height <= 0) {
        return 1;
    }
    setWindowTitle(QString::fromStdString(m_record.m_strTitle));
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
    m_record.m_nPoints = count < 0 ? 0 : (count > MAX_POINTS ? MAX_POINTS : count);
    m_record.m_bMidline = 1;
    setWindowTitle(QString::fromStdString(title));
    for (int i = 0; i < m_record.m_nPoints; ++i) {
        m_record.m_dX[i] = values[i];
    }
    PlaceAndShow(x, y, screenWidth - 20, 200);
    return 1;
}

void CPictureWindow::PlaceAndShow(int x, int y, int clientWidth, int clientHeight) {
    // The client area gets the plot area's size; the frame goes to (x, y).
    resize(clientWidth, clientHeight);
    move(x, y);
    show();
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
    OnPaint();
}

void CPictureWindow::OnPaint() {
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
    m_backing = QImage(QSize(width(), height()) * ratio, QImage::Format_RGB32);
    m_backing.setDevicePixelRatio(ratio);
    m_backing.fill(Qt::white);
    m_imageSurface = std::make_unique<QImageSurface>(m_backing, ratio);
    m_playContext = std::make_unique<QObject>();
    PlayOn();
}

void CPictureWindow::PlayOn() {
    while (m_playPosition < m_displayList.size()) {
        const SurfaceCall& call = m_displayList[m_playPosition++];
        if (const auto* pause = std::get_if<SleepCall>(&call)) {
            update();
            m_services.Pause(pause->milliseconds, m_playContext.get(), [this] { PlayOn(); });
            return;
        }
        if (const auto* beep = std::get_if<MessageBeepCall>(&call)) {
            m_services.MessageBeep(beep->type);
        } else {
            Replay(call, *m_imageSurface);
        }
    }
    update();
    m_playContext.reset();
    m_imageSurface.reset();
}

void CPictureWindow::StopPlaying() {
    m_playContext.reset();
    m_imageSurface.reset();
}

void CPictureWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), m_backing);
}

void CPictureWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Shown again after being minimised: draw everything again.
    if (event->spontaneous()) {
        OnPaint();
    }
}

void CPictureWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (isVisible()) {
        OnPaint();
    }
}

void CPictureWindow::closeEvent(QCloseEvent* event) {
    StopPlaying();
    QWidget::closeEvent(event);
}

void CPictureWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const double column = std::floor(event->position().x());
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
    FileDialogRequest request;
    request.filter = kPointsFilter;
    request.defaultName = "POINTS.txt";
    request.defaultExtension = ".txt";
    request.overwritePrompt = true;
    const auto path = m_services.SaveFileDialog(request);
    if (!path) {
        return;
    }
    const std::string bytes =
        FormatPointsFile(m_record.m_strTitle, m_record.m_nPoints, m_record.m_bMultipleRuns,
                         m_record.m_dX, m_record.m_dXPlus, m_record.m_dXMinus);
    switch (WriteFileReplacing(*path, bytes)) {
        case WriteOutcome::Written:
            break;
        case WriteOutcome::CannotCreate:
            m_services.ShowMessage("Cannot Create text file", MessageKind::Error);
            break;
        case WriteOutcome::WriteFailed:
            m_services.ShowMessage(
                "Cannot write the text file completely (is the disk full?). "
                "The file was left as it was.",
                MessageKind::Error);
            break;
    }
}

}  // namespace tarvel
