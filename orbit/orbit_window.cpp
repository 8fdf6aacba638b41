#include "orbit_window.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "figure_actions.h"
#include "orbit_axis_ticks.h"
#include "orbit_job.h"
#include "orbit_link.h"
#include "orbit_picture.h"
#include "orbit_window_style.h"

namespace tarvel {

using namespace orbit_style;

COrbitWindow::COrbitWindow(OrbitDiagramLink& link) : QWidget(nullptr), m_link(link) {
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
    FitLeftMargin();
    setWindowTitle(FromUtf8(OrbitCaption(m_view, DiagramRect().width())));

    // The job's thread only posts; the call runs here, on the GUI thread. The
    // destructor ends that thread first, and a call still queued goes with
    // the window.
    m_job = std::make_unique<OrbitJob>([this] {
        QMetaObject::invokeMethod(
            this, [this] { OnDiagramReady(); }, Qt::QueuedConnection);
    });
}

COrbitWindow::~COrbitWindow() {
    m_job.reset();
}

int COrbitWindow::DiagramHeight() const {
    return ClampPixels(height() - kTopMargin - kStripGap - kStripHeight - kTickLabelHeight -
                       kStatusHeight);
}

QRect COrbitWindow::DiagramRect() const {
    return QRect(m_diagramLeft, kTopMargin, ClampPixels(width() - m_diagramLeft - kRightMargin),
                 DiagramHeight());
}

void COrbitWindow::FitLeftMargin() {
    // Long x labels (deep in a zoom) widen the margin; they depend on the
    // height alone, so the diagram's width follows from them.
    const QFontMetrics metrics(font());
    m_diagramLeft = kLeftMargin;
    for (const OrbitTick& tick : XTicks(m_view, DiagramHeight(), metrics)) {
        m_diagramLeft = std::max(m_diagramLeft, metrics.horizontalAdvance(FromUtf8(tick.label)) +
                                                    kTickLength + 2 * kLabelGap + 2);
    }
}

QRect COrbitWindow::StripRect() const {
    const QRect area = DiagramRect();
    return QRect(area.left(), area.bottom() + 1 + kStripGap, area.width(), kStripHeight);
}

QString COrbitWindow::StatusText() const {
    OrbitStatus status;
    status.transient = m_transient;
    status.plotted = m_plotted;
    status.computing = m_computing;
    status.zoomLimit = m_zoomLimit;
    const QRect area = DiagramRect();
    if (m_mouse && area.contains(*m_mouse)) {
        const int column = m_mouse->x() - area.left();
        const int row = m_mouse->y() - area.top();
        status.r = OrbitColumnNumber(m_view, area.width(), column);
        status.x = OrbitRowNumber(m_view, area.height(), row);
        if (m_shown && m_shown->request.view == m_view && m_shown->request.width == area.width() &&
            m_shown->request.height == area.height()) {
            status.period = m_shown->period[static_cast<std::size_t>(column)];
            status.lyapunov = m_shown->lyapunov[static_cast<std::size_t>(column)];
        }
    }
    return FromUtf8(OrbitStatusText(status));
}

void COrbitWindow::SetMarkerR(double r) {
    m_markerR = r;
    update();
}

int COrbitWindow::ColumnAt(QPoint point) const {
    const QRect area = DiagramRect();
    return area.contains(point) ? point.x() - area.left() : -1;
}

bool COrbitWindow::TakeColumnR(QPoint point) {
    const int column = ColumnAt(point);
    if (column < 0) {
        return false;
    }
    const OrbitNumber r = OrbitColumnNumber(m_view, DiagramRect().width(), column);
    m_link.SetR(r.value);
    SetMarkerR(r.value);
    return true;
}

void COrbitWindow::OnClick(QPoint point) {
    TakeColumnR(point);
}

void COrbitWindow::OnDoubleClick(QPoint point) {
    if (TakeColumnR(point)) {
        m_link.RunPlanePlot();
    }
}

void COrbitWindow::OnDragZoom(QPoint from, QPoint to) {
    const QRect area = DiagramRect();
    const bool zoomR = std::abs(to.x() - from.x()) >= kDragThreshold;
    const bool zoomX = std::abs(to.y() - from.y()) >= kDragThreshold;
    if (!zoomR && !zoomX) {
        return;
    }
    // A flat drag keeps the x range, a narrow one the r range.
    const int left = zoomR ? from.x() - area.left() : 0;
    const int right = zoomR ? to.x() - area.left() : area.width();
    const int top = zoomX ? from.y() - area.top() : 0;
    const int bottom = zoomX ? to.y() - area.top() : area.height();
    const auto zoomed =
        ZoomOrbitToPixels(m_view, area.width(), area.height(), left, top, right, bottom);
    if (!zoomed) {
        return;
    }
    OrbitZoomLimit limit = OrbitZoomLimit::None;
    if (zoomR && IsOrbitRAtPrecisionLimit(*zoomed, area.width())) {
        limit = OrbitZoomLimit::Columns;
    } else if (zoomX && IsOrbitXAtPrecisionLimit(*zoomed, area.height())) {
        limit = OrbitZoomLimit::Rows;
    }
    ChangeView(*zoomed, limit);
}

void COrbitWindow::OnWheelZoom(QPoint point, double notches) {
    if (!std::isfinite(notches) || notches == 0) {
        return;
    }
    const QRect area = DiagramRect();
    const double fraction = std::clamp((point.x() - area.left() + 0.5) / area.width(), 0.0, 1.0);
    const double anchor = m_view.rMin + fraction * (m_view.rMax - m_view.rMin);
    const OrbitView zoomed =
        ZoomOrbitR(m_view, area.width(), area.height(), anchor, std::pow(kWheelZoom, notches));
    const bool limited = notches > 0 && IsOrbitRAtPrecisionLimit(zoomed, area.width());
    ChangeView(zoomed, limited ? OrbitZoomLimit::Columns : OrbitZoomLimit::None);
}

void COrbitWindow::OnBack() {
    if (const auto previous = m_history.Back()) {
        const QRect area = DiagramRect();
        m_zoomLimit = OrbitZoomLimit::None;
        ShowView(ClampOrbitView(*previous, area.width(), area.height()));
    }
}

void COrbitWindow::OnHome() {
    const QRect area = DiagramRect();
    m_history.Clear();
    m_zoomLimit = OrbitZoomLimit::None;
    ShowView(ClampOrbitView(kDefaultOrbitView, area.width(), area.height()));
}

void COrbitWindow::OnPan(double rFraction, double xFraction) {
    const QRect area = DiagramRect();
    ChangeView(PanOrbitView(m_view, area.width(), area.height(), rFraction, xFraction),
               OrbitZoomLimit::None);
}

void COrbitWindow::OnMoreIterations() {
    SetIterations(std::min(m_plotted, kMaxIterations / 2) * 2);
}

void COrbitWindow::OnFewerIterations() {
    SetIterations(m_plotted / 2);
}

void COrbitWindow::SetIterations(int count) {
    m_transient = m_plotted = std::clamp(count, kMinIterations, kMaxIterations);
    Recompute();
    update();
}

void COrbitWindow::ChangeView(const OrbitView& view, OrbitZoomLimit limit) {
    m_zoomLimit = limit;
    if (view == m_view) {
        update();
        return;
    }
    m_history.Push(m_view);
    ShowView(view);
}

void COrbitWindow::ShowView(const OrbitView& view) {
    m_view = view;
    FitLeftMargin();
    setWindowTitle(FromUtf8(OrbitCaption(m_view, DiagramRect().width())));
    Recompute();
    update();
}

void COrbitWindow::Recompute() {
    if (!isVisible()) {
        return;
    }
    const QRect area = DiagramRect();
    OrbitRequest request;
    request.view = m_view;
    request.width = area.width();
    request.height = area.height();
    request.x0 = m_link.X0();
    request.transient = m_transient;
    request.plotted = m_plotted;
    if ((m_shown && m_shown->request == request) || !IsValidOrbitRequest(request)) {
        // Already on screen (say, back at the size it was drawn for), or
        // nothing to compute.
        m_job->Cancel();
        m_computing = false;
        return;
    }
    if (m_computing && m_requested == request) {
        return;
    }
    m_requested = request;
    m_computing = true;
    m_job->Submit(request);
}

void COrbitWindow::OnDiagramReady() {
    // Only the newest request's diagram comes out; an older one stays in.
    std::optional<OrbitDiagram> diagram = m_job->Take();
    if (!diagram) {
        return;
    }
    Shown shown;
    shown.density = OrbitDensityImage(*diagram);
    shown.strip = OrbitLyapunovStrip(diagram->lyapunov, kStripHeight);
    shown.request = diagram->request;
    shown.lyapunov = std::move(diagram->lyapunov);
    shown.period = std::move(diagram->period);
    m_shown = std::move(shown);
    m_computing = false;
    update();
}

void COrbitWindow::EnableFigureKeys(Services& services) {
    // The figure is the window as painted now: the diagram and the strip stay
    // pictures, the axes, labels and status line are drawn afresh as vectors.
    new FigureActions(*this, services, [this] {
        FigureSource source;
        source.width = width();
        source.height = height();
        source.devicePixelRatio = devicePixelRatioF();
        source.caption = windowTitle().toStdString();
        source.paint = [this](QPainter& painter) { PaintWindow(painter); };
        return source;
    });
}

void COrbitWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Recompute();
}

void COrbitWindow::closeEvent(QCloseEvent* event) {
    m_job->Cancel();
    m_computing = false;
    m_dragStart.reset();
    QWidget::closeEvent(event);
}

void COrbitWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FitLeftMargin();
    const QRect area = DiagramRect();
    // A wider window may need a wider range at the precision limit.
    m_view = ClampOrbitView(m_view, area.width(), area.height());
    setWindowTitle(FromUtf8(OrbitCaption(m_view, area.width())));
    Recompute();
}

void COrbitWindow::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton && DiagramRect().contains(point)) {
        m_dragStart = point;
        m_dragEnd = point;
    }
}

void COrbitWindow::mouseMoveEvent(QMouseEvent* event) {
    m_mouse = event->position().toPoint();
    if (m_dragStart) {
        m_dragEnd = *m_mouse;
    }
    update();
}

void COrbitWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_dragStart) {
        return;
    }
    const QPoint from = *m_dragStart;
    const QPoint to = event->position().toPoint();
    m_dragStart.reset();
    if (std::abs(to.x() - from.x()) < kDragThreshold &&
        std::abs(to.y() - from.y()) < kDragThreshold) {
        OnClick(from);
    } else {
        OnDragZoom(from, to);
    }
    update();
}

void COrbitWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // The release that follows is no drag's end.
        m_dragStart.reset();
        OnDoubleClick(event->position().toPoint());
    }
}

void COrbitWindow::wheelEvent(QWheelEvent* event) {
    const double notches = event->angleDelta().y() / 120.0;
    if (notches != 0) {
        OnWheelZoom(event->position().toPoint(), notches);
    }
    event->accept();
}

void COrbitWindow::leaveEvent(QEvent* event) {
    m_mouse.reset();
    update();
    QWidget::leaveEvent(event);
}

void COrbitWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Backspace:
            OnBack();
            break;
        case Qt::Key_Home:
            OnHome();
            break;
        case Qt::Key_Left:
            OnPan(-kPanFraction, 0);
            break;
        case Qt::Key_Right:
            OnPan(kPanFraction, 0);
            break;
        case Qt::Key_Up:
            OnPan(0, kPanFraction);
            break;
        case Qt::Key_Down:
            OnPan(0, -kPanFraction);
            break;
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            OnMoreIterations();
            break;
        case Qt::Key_Minus:
            OnFewerIterations();
            break;
        default:
            QWidget::keyPressEvent(event);
            break;
    }
}

}  // namespace tarvel
