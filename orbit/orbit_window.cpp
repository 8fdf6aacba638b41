// The orbit diagram window's state: its layout, caption and status line, and
// the diagrams it asks the job for.
#include "orbit_window.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <algorithm>
#include <string>
#include <utility>

#include "cascade_window.h"
#include "figure_actions.h"
#include "figure_render.h"
#include "map_chooser.h"
#include "orbit_axis_ticks.h"
#include "orbit_device_request.h"
#include "orbit_job.h"
#include "orbit_link.h"
#include "orbit_map_domain.h"
#include "orbit_picture.h"
#include "orbit_window_style.h"
#include "status_line_accessible.h"

namespace tarvel {

using namespace orbit_style;

OrbitWindow::OrbitWindow(OrbitDiagramLink& link)
    : QWidget(nullptr),
      m_link(link),
      m_diagrams([this](const OrbitRequest& request) { m_job->Submit(request); },
                 [this] { m_job->Cancel(); }) {
    // First, before anything asks for the window's accessible interface.
    m_statusLine = new StatusLineAccessible(
        *this, [this] { return StatusText(); },
        [this] { return QRect(0, height() - kStatusHeight, width(), kStatusHeight); });
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::CrossCursor);

    const int chromeWidth = kLeftMargin + kRightMargin;
    const int chromeHeight =
        kTopMargin + kStripGap + kStripHeight + kTickLabelHeight + kStatusHeight;
    QSize size(kDefaultDiagramWidth + chromeWidth, kDefaultDiagramHeight + chromeHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        // Top right, clear of the plot window at the top left, and no wider
        // than about half the screen, so that the main dialog's r box (left of
        // the screen's centre) stays in sight.
        size = size.boundedTo(QSize(available.width() * 53 / 100, available.height() * 9 / 10));
        move(available.right() + 1 - size.width(), available.top());
    }
    resize(size);
    m_mapChooser = new MapChooser(m_link.Map(), this);
    m_mapSubscription = m_link.Map().Subscribe([this] { OnMapChanged(); });
    if (!m_link.Map().IsLogistic()) {
        m_navigator.SetDomain(OrbitMapDomain(m_link.Map().Map()));
    }
    ApplyView();

    // The job's thread only posts; the call runs here, on the GUI thread. The
    // destructor ends that thread first, and a call still queued goes with
    // the window.
    m_job = std::make_unique<OrbitJob>([this] {
        QMetaObject::invokeMethod(
            this, [this] { OnDiagramReady(); }, Qt::QueuedConnection);
    });
}

OrbitWindow::~OrbitWindow() {
    m_job.reset();
    m_link.Map().Unsubscribe(m_mapSubscription);
}

void OrbitWindow::OnMapChanged() {
    const CurrentMap& current = m_link.Map();
    m_notice.clear();
    m_navigator.SetDomain(current.IsLogistic()
                              ? std::nullopt
                              : std::optional<OrbitView>(OrbitMapDomain(current.Map())));
    // The cascade's marks are the logistic map's.
    if (!current.IsLogistic()) {
        m_cascadeMarksShown = false;
    }
    // An open table measures the new map.
    if (m_cascadeWindow && m_cascadeWindow->isVisible()) {
        OnShowCascadeTable();
    }
    ApplyView();
}

void OrbitWindow::PlaceChooser() {
    if (!m_mapChooser) {
        return;
    }
    const QSize hint = m_mapChooser->sizeHint();
    const int chooserHeight = std::min(hint.height(), kStatusHeight);
    m_mapChooser->setGeometry(width() - hint.width() - 2,
                              height() - kStatusHeight + (kStatusHeight - chooserHeight) / 2,
                              hint.width(), chooserHeight);
}

int OrbitWindow::DiagramHeight() const {
    return OrbitPixels(height() - kTopMargin - kStripGap - kStripHeight - kTickLabelHeight -
                       kStatusHeight);
}

QRect OrbitWindow::DiagramRect() const {
    return QRect(m_diagramLeft, kTopMargin, OrbitPixels(width() - m_diagramLeft - kRightMargin),
                 DiagramHeight());
}

void OrbitWindow::FitLeftMargin() {
    // Long x labels (deep in a zoom) widen the margin; they depend on the
    // height alone, so the diagram's width follows from them.
    const QFontMetrics metrics(FigureTextFont(*this));
    m_diagramLeft = kLeftMargin;
    for (const OrbitTick& tick : XTicks(View(), DiagramHeight(), metrics)) {
        m_diagramLeft = std::max(m_diagramLeft, metrics.horizontalAdvance(FromUtf8(tick.label)) +
                                                    kTickLength + 2 * kLabelGap + 2);
    }
}

QRect OrbitWindow::StripRect() const {
    const QRect area = DiagramRect();
    return QRect(area.left(), area.bottom() + 1 + kStripGap, area.width(), kStripHeight);
}

OrbitRequest OrbitWindow::LabelledRequest() const {
    return Drawn() ? Drawn()->request : CurrentRequest();
}

QString OrbitWindow::StatusText() const {
    const OrbitRequest labelled = LabelledRequest();
    OrbitStatus status;
    status.transient = labelled.transient;
    status.plotted = labelled.plotted;
    status.computing = IsComputing();
    status.outOfMemory = m_outOfMemory;
    status.zoomLimit = m_navigator.ZoomLimit();
    const double x0 = labelled.x0;
    status.x0 = ShortestDecimal(x0, [x0](double read) { return read == x0; }).text;
    const QRect area = DiagramRect();
    const int column = m_mouse ? ReadoutColumnAt(*m_mouse) : -1;
    if (column >= 0) {
        status.r = OrbitColumnDecimal(View(), area.width(), column);
        if (area.contains(*m_mouse)) {
            status.x = OrbitRowDecimal(View(), area.height(), m_mouse->y() - area.top());
        }
        // Of the device columns under the logical one, the one holding the r
        // shown.
        const DrawnDiagram* drawn = Drawn();
        const int device =
            DrawnIsCurrent() ? OrbitColumnOf(View(), drawn->request.width, status.r->value) : -1;
        if (device >= 0) {
            const auto at = static_cast<std::size_t>(device);
            status.period = drawn->period[at];
            status.lyapunov = drawn->lyapunov[at];
            status.lyapunovError = drawn->lyapunovError[at];
            status.escape = drawn->escape[at];
        }
    }
    status.notice = m_notice;
    if (!m_link.Map().IsLogistic()) {
        status.escapeFrom = "its interval";
    }
    return FromUtf8(OrbitStatusText(status));
}

void OrbitWindow::SetMarkerR(double r) {
    m_markerR = r;
    update();
}

void OrbitWindow::OnDialogRun(double r) {
    SetMarkerR(r);
    OnDialogX0Changed();
}

void OrbitWindow::OnDialogX0Changed() {
    if (Drawn() && Drawn()->request.x0 != m_link.X0()) {
        m_navigator.ClearZoomLimit();
    }
    // Reads the dialog's x(0); nothing to do when it is the one drawn.
    Recompute();
    update();
}

void OrbitWindow::SetExplorerMarkerR(std::optional<double> r) {
    m_explorerR = r;
    update();
}

void OrbitWindow::SetIterations(int count) {
    m_navigator.EndRun();
    m_navigator.ClearZoomLimit();
    m_transient = m_plotted = std::clamp(count, kMinIterations, kMaxIterations);
    Describe();
    Recompute();
    update();
}

void OrbitWindow::ApplyView() {
    FitLeftMargin();
    const QRect area = DiagramRect();
    // A wider diagram may need a wider range at the precision limit.
    m_navigator.Resize(area.width(), area.height());
    setWindowTitle(FromUtf8(OrbitCaption(View(), area.width(), m_link.Map().Map())));
    Describe();
    Recompute();
    update();
}

void OrbitWindow::Describe() {
    const QRect area = DiagramRect();
    const OrbitRequest labelled = LabelledRequest();
    setAccessibleName(windowTitle());
    setAccessibleDescription(FromUtf8(OrbitDescription(View(), area.width(), area.height(),
                                                       labelled.transient, labelled.plotted)));
}

void OrbitWindow::AfterNavigation(bool viewChanged) {
    m_notice.clear();
    if (viewChanged) {
        ApplyView();
    } else {
        // The status line may tell of the precision limit, or stop telling.
        update();
    }
}

OrbitRequest OrbitWindow::CurrentRequest() const {
    const QRect area = DiagramRect();
    OrbitRequest request =
        OrbitDeviceRequest(View(), area.width(), area.height(), devicePixelRatioF());
    request.x0 = m_link.X0();
    request.transient = m_transient;
    request.plotted = m_plotted;
    request.map = m_link.Map().Map();
    return request;
}

bool OrbitWindow::DrawnIsCurrent() const {
    if (!Drawn()) {
        return false;
    }
    const OrbitRequest current = CurrentRequest();
    const OrbitRequest& drawn = Drawn()->request;
    return drawn.view == current.view && drawn.width == current.width &&
           drawn.height == current.height && drawn.map == current.map;
}

void OrbitWindow::Recompute() {
    const OrbitRequest request = CurrentRequest();
    if (!isVisible() || !IsValidOrbitRequest(request)) {
        m_diagrams.Stop();
        return;
    }
    if (m_diagrams.Want(request)) {
        m_outOfMemory = false;
    }
}

void OrbitWindow::OnDiagramReady() {
    // Only the newest request's diagram comes out; an older one stays in.
    std::optional<OrbitDiagram> diagram = m_job->Take();
    if (!diagram) {
        if (m_job->TakeOutOfMemory()) {
            // The old picture stays; the status line says why no new one came.
            m_diagrams.Fail();
            m_outOfMemory = true;
            update();
        }
        return;
    }
    DrawnDiagram drawn;
    drawn.density = OrbitDensityImage(*diagram);
    // The strip as fine as the diagram's rows, at the screen's ratio.
    drawn.strip = OrbitLyapunovStrip(
        diagram->lyapunov, OrbitDevicePixels(kStripHeight, devicePixelRatioF()), diagram->escape);
    drawn.request = diagram->request;
    drawn.lyapunov = std::move(diagram->lyapunov);
    drawn.lyapunovError = std::move(diagram->lyapunovError);
    drawn.period = std::move(diagram->period);
    drawn.escape = std::move(diagram->escape);
    const OrbitRequest request = drawn.request;
    if (m_diagrams.Arrive(request, std::make_shared<const DrawnDiagram>(std::move(drawn)))) {
        // Its counts are what the description names now.
        Describe();
        update();
    }
}

void OrbitWindow::EnableFigureKeys(Services& services) {
    m_figureServices = &services;
    if (m_cascadeWindow) {
        m_cascadeWindow->EnableFileKeys(services);
    }
    // The figure is the window as it is when the key is pressed: the diagram
    // and the strip stay pictures, the axes, labels and the line under the plot
    // are drawn afresh as vectors.
    new FigureActions(*this, services, [this] {
        FigureSource source = FigureSourceOf(*this);
        source.paint = RecordFigure();
        // The numbers of the diagram on screen, when it is of the current view,
        // each row at the r its column was computed at.
        if (DrawnIsCurrent()) {
            const DrawnDiagram& drawn = *Drawn();
            source.values = OrbitValuesText(FigureLine().toStdString(), drawn.request.view,
                                            drawn.period, drawn.lyapunov, drawn.escape);
        }
        return source;
    });
}

std::function<void(QPainter&)> OrbitWindow::RecordFigure() const {
    return [frame = TakeFrame(true)](QPainter& painter) { PaintFrame(painter, frame); };
}

QString OrbitWindow::FigureLine() const {
    const QRect area = DiagramRect();
    const OrbitRequest labelled = LabelledRequest();
    return FromUtf8(OrbitFigureLine(View(), area.width(), area.height(), labelled.x0,
                                    labelled.transient, labelled.plotted));
}

void OrbitWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Recompute();
}

void OrbitWindow::closeEvent(QCloseEvent* event) {
    m_diagrams.Stop();
    m_dragStart.reset();
    QWidget::closeEvent(event);
}

bool OrbitWindow::event(QEvent* event) {
    const bool handled = QWidget::event(event);
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    const bool ratioChanged = event->type() == QEvent::DevicePixelRatioChange;
#else
    const bool ratioChanged = false;
#endif
    if (ratioChanged || event->type() == QEvent::ScreenChangeInternal) {
        Recompute();
        update();
    }
    return handled;
}

void OrbitWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_navigator.ClearZoomLimit();
    PlaceChooser();
    ApplyView();
}

}  // namespace tarvel
