/*
 * Shows an orbit diagram with a narrow strip below it and turns mouse and key input into changes
 * of the view, the iteration counts or the marked r. A new view passes through ShowView, which
 * refits the left margin before Recompute builds a request from the resulting pixel size. The job
 * works off the GUI thread, and OnDiagramReady swaps its result in as m_shown together with the
 * request it was made for. Painting compares that request with the current view, so an older
 * picture can stand in, stretched, while a newer one is computed. Rectangles are worked out on
 * demand from the widget's size and m_diagramLeft, so that margin must be current before they are
 * used.
 */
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

namespace tarvel {

namespace {

const QColor kMarginColour(0xfa, 0xfa, 0xfa);
const QColor kFrameColour(0x90, 0x90, 0x90);
const QColor kTextColour(0x30, 0x30, 0x30);
const QColor kStatusColour(0xea, 0xea, 0xea);
const QColor kZeroLineColour(0x40, 0x40, 0x40);
const QColor kMarkerColour(0xf0, 0x80, 0x00);
const QColor kRubberBandColour(0x20, 0x60, 0xd0);

constexpr int kTickLength = 4;
constexpr int kLabelGap = 3;
// Free space between neighbouring labels: r labels side by side, x labels one
// above the other.
constexpr int kRLabelSpacing = 16;
constexpr int kXLabelSpacing = 24;
constexpr int kStatusPadding = 6;

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The lower bound of 1 keeps a window smaller than its margins from producing an empty diagram,
// whose width OnWheelZoom would then divide by.
int ClampPixels(int pixels) {
    return std::clamp(pixels, 1, kOrbitMaxPixels);
}

// The x ticks of a view drawn `height` pixels high.
std::vector<OrbitTick> XTicks(const OrbitView& view, int height, const QFontMetrics& metrics) {
    // Labels are stacked along this axis, so each takes one line height whatever its text; the r
    // axis passes the label's width instead.
    return OrbitAxisTicks(view.xMin, view.xMax, height, kXLabelSpacing,
                          [&](const std::string&) { return metrics.height(); });
}

// The offset along an axis as a pixel coordinate: ticks lie in 0..pixels.
int PixelOf(double offset) {
    // An offset equal to the axis length is one past the last pixel: 400.0 on an axis of 400 gives
    // 400, while the pixels run from 0 to 399. PaintAxes pulls such a tick back inside.
    return static_cast<int>(std::floor(offset));
}

}  // namespace

COrbitWindow::COrbitWindow(OrbitDiagramLink& link) : QWidget(nullptr), m_link(link) {
    // PaintWindow fills the whole widget first, so Qt need not erase the background before it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, move events arrive only while a button is held, and the status line would
    // not follow the pointer.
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
        // QRect::right() is the last pixel inside, hence the + 1: on a screen area 1920 wide
        // starting at 0, a window 900 wide goes to 1919 + 1 - 900 = 1020.
        move(available.right() + 1 - size.width(), available.top());
    }
    resize(size);
    // A hidden widget gets its resize event only when it is shown, so the margin and the caption
    // are set by hand here. This has to follow resize(), since the x labels depend on the height.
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
    // Done explicitly so that the job ends before any other member is destroyed, whatever order
    // they are declared in.
    m_job.reset();
}

// Must not depend on m_diagramLeft: FitLeftMargin calls this while it is still working that margin
// out.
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
    // Starting again from the minimum lets the margin shrink once the labels get shorter.
    m_diagramLeft = kLeftMargin;
    for (const OrbitTick& tick : XTicks(m_view, DiagramHeight(), metrics)) {
        // Mirrors the layout in PaintAxes, so the two must change together. A label 50 wide asks
        // for 50 + 4 + 6 + 2 = 62; PaintAxes then ends its labels at 62 - 2 - 4 - 3 = 53, which
        // leaves 3 pixels free at the window's edge.
        m_diagramLeft = std::max(m_diagramLeft, metrics.horizontalAdvance(FromUtf8(tick.label)) +
                                                    kTickLength + 2 * kLabelGap + 2);
    }
}

QRect COrbitWindow::StripRect() const {
    const QRect area = DiagramRect();
    // bottom() is the last row inside the diagram, so the + 1 steps to the first row below it
    // before the gap is added.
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
        // The columns of a picture made for another view or width stand for other r values, so
        // period and exponent stay unset until view and size agree. The iteration counts and x0
        // are not compared: while a recount runs, the numbers are those of the picture still on
        // screen.
        if (m_shown && m_shown->request.view == m_view && m_shown->request.width == area.width() &&
            m_shown->request.height == area.height()) {
            status.period = m_shown->period[static_cast<std::size_t>(column)];
            status.lyapunov = m_shown->lyapunov[static_cast<std::size_t>(column)];
        }
    }
    return FromUtf8(OrbitStatusText(status));
}

// Moves the marker only. The link is not told and nothing is recomputed, as the marker is drawn
// over the finished picture.
void COrbitWindow::SetMarkerR(double r) {
    m_markerR = r;
    update();
}

// Returns -1 for a point outside the diagram, the strip and the margins included.
int COrbitWindow::ColumnAt(QPoint point) const {
    const QRect area = DiagramRect();
    return area.contains(point) ? point.x() - area.left() : -1;
}

// The r taken is the number belonging to the clicked column, and the link and the marker get the
// same value. False means that the point was outside and nothing changed.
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
    // Qt delivers the first click's press and release before the double-click, so OnClick has
    // normally set r already. It is taken again because the second click may be on another column,
    // and the plot runs only if that one is inside the diagram.
    if (TakeColumnR(point)) {
        m_link.RunPlanePlot();
    }
}

void COrbitWindow::OnDragZoom(QPoint from, QPoint to) {
    const QRect area = DiagramRect();
    // Each axis is judged by itself: a drag of 200 columns and no rows zooms r and leaves x alone.
    const bool zoomR = std::abs(to.x() - from.x()) >= kDragThreshold;
    const bool zoomX = std::abs(to.y() - from.y()) >= kDragThreshold;
    if (!zoomR && !zoomX) {
        return;
    }
    // A flat drag keeps the x range, a narrow one the r range.
    const int left = zoomR ? from.x() - area.left() : 0;
    // The drag starts inside the diagram but may end anywhere and run in any direction, so these
    // offsets can be negative, exceed the size or come in reverse order. ZoomOrbitToPixels gets
    // them as they are, and an empty result leaves the view unchanged.
    const int right = zoomR ? to.x() - area.left() : area.width();
    const int top = zoomX ? from.y() - area.top() : 0;
    const int bottom = zoomX ? to.y() - area.top() : area.height();
    const auto zoomed =
        ZoomOrbitToPixels(m_view, area.width(), area.height(), left, top, right, bottom);
    if (!zoomed) {
        return;
    }
    OrbitZoomLimit limit = OrbitZoomLimit::None;
    // Only an axis that was dragged can report its limit, and if both are at theirs the columns
    // are reported.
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
    // The + 0.5 aims at the middle of the column: column 100 of 400 gives 100.5 / 400 = 0.25125,
    // which in a view from 2 to 4 is r = 2.5025. The clamp handles a pointer over the margins by
    // anchoring at the nearer edge.
    const double fraction = std::clamp((point.x() - area.left() + 0.5) / area.width(), 0.0, 1.0);
    const double anchor = m_view.rMin + fraction * (m_view.rMax - m_view.rMin);
    // Raising to the power of notches makes partial steps add up: two half notches give the same
    // factor as a whole one, and a negative count gives the reciprocal.
    const OrbitView zoomed =
        ZoomOrbitR(m_view, area.width(), area.height(), anchor, std::pow(kWheelZoom, notches));
    // Reported only when zooming in, since zooming out is no attempt to pass the limit even if the
    // view is still at it.
    const bool limited = notches > 0 && IsOrbitRAtPrecisionLimit(zoomed, area.width());
    ChangeView(zoomed, limited ? OrbitZoomLimit::Columns : OrbitZoomLimit::None);
}

// Calls ShowView and not ChangeView, which would push the view being left and make repeated Back
// swap between two views. The stored view is clamped again because the window may have changed
// size since it was pushed. With an empty history nothing happens.
void COrbitWindow::OnBack() {
    if (const auto previous = m_history.Back()) {
        const QRect area = DiagramRect();
        m_zoomLimit = OrbitZoomLimit::None;
        ShowView(ClampOrbitView(*previous, area.width(), area.height()));
    }
}

void COrbitWindow::OnHome() {
    const QRect area = DiagramRect();
    // Home starts a new history, so Back cannot return to the views before it.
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
    // Capping before doubling keeps the product within the limit and clear of integer overflow.
    // Were the limit 1000, a count of 600 would be cut to 500 and doubled to 1000.
    SetIterations(std::min(m_plotted, kMaxIterations / 2) * 2);
}

void COrbitWindow::OnFewerIterations() {
    // Halving rounds down, and SetIterations raises the result to the minimum if it falls below.
    SetIterations(m_plotted / 2);
}

void COrbitWindow::SetIterations(int count) {
    // Both counts get the same value, so the number of skipped iterations follows the number
    // plotted.
    m_transient = m_plotted = std::clamp(count, kMinIterations, kMaxIterations);
    Recompute();
    update();
}

void COrbitWindow::ChangeView(const OrbitView& view, OrbitZoomLimit limit) {
    m_zoomLimit = limit;
    // An unchanged view, such as a zoom that can go no further, gets no history entry, or Back
    // would seem to do nothing. The repaint is still needed because the zoom limit appears in the
    // status line.
    if (view == m_view) {
        update();
        return;
    }
    // Must come before ShowView, which overwrites m_view.
    m_history.Push(m_view);
    ShowView(view);
}

void COrbitWindow::ShowView(const OrbitView& view) {
    m_view = view;
    // The margin comes first: the new view's labels may change the diagram's width, which both the
    // caption and the request read.
    FitLeftMargin();
    setWindowTitle(FromUtf8(OrbitCaption(m_view, DiagramRect().width())));
    Recompute();
    update();
}

void COrbitWindow::Recompute() {
    // A hidden window computes nothing; showEvent calls this again and picks up whatever changed
    // meanwhile.
    if (!isVisible()) {
        return;
    }
    const QRect area = DiagramRect();
    OrbitRequest request;
    request.view = m_view;
    request.width = area.width();
    request.height = area.height();
    // x0 is read from the link at each call, so a change there reaches the diagram with the next
    // Recompute.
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
    // The same request is already being worked on, so submitting it again would gain nothing.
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
    // Both images are made before the arrays are moved out below, because the strip is drawn from
    // lyapunov.
    shown.density = OrbitDensityImage(*diagram);
    shown.strip = OrbitLyapunovStrip(diagram->lyapunov, kStripHeight);
    shown.request = diagram->request;
    shown.lyapunov = std::move(diagram->lyapunov);
    shown.period = std::move(diagram->period);
    // Pictures, arrays and request are replaced as one, so that m_shown->request describes
    // everything beside it.
    m_shown = std::move(shown);
    m_computing = false;
    update();
}

void COrbitWindow::EnableFigureKeys(Services& services) {
    // The figure is the window as painted now: the diagram and the strip stay
    // pictures, the axes, labels and status line are drawn afresh as vectors.
    new FigureActions(*this, services, [this] {
        // Filled in at each call, so size, pixel ratio and caption are the current ones. The paint
        // callback holds a pointer to this window and draws its state at the time it is run, so
        // the window must still exist then.
        FigureSource source;
        source.width = width();
        source.height = height();
        source.devicePixelRatio = devicePixelRatioF();
        source.caption = windowTitle().toStdString();
        source.paint = [this](QPainter& painter) { PaintWindow(painter); };
        return source;
    });
}

void COrbitWindow::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    PaintWindow(painter);
}

// Serves both the screen and the exported figure, and changes no state. Later steps cover earlier
// ones: the lines and the marker must follow the pictures, and the rubber band follows the marker.
void COrbitWindow::PaintWindow(QPainter& painter) const {
    painter.fillRect(rect(), kMarginColour);
    const QRect area = DiagramRect();
    const QRect strip = StripRect();
    painter.fillRect(area, Qt::white);
    painter.fillRect(strip, Qt::white);
    if (m_shown) {
        PaintPicture(painter, m_shown->density, area, true);
        PaintPicture(painter, m_shown->strip, strip, false);
    }
    painter.setPen(kZeroLineColour);
    const int zero = strip.top() + PixelOf(OrbitStripOffset(0.0, strip.height()));
    painter.drawLine(strip.left(), zero, strip.right(), zero);
    painter.setPen(kFrameColour);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel past the rectangle's right and bottom. For columns 60
    // to 459 the adjusted rectangle draws at 59 and 460, so the frame encloses the picture without
    // covering it.
    painter.drawRect(area.adjusted(-1, -1, 0, 0));
    painter.drawRect(strip.adjusted(-1, -1, 0, 0));
    PaintAxes(painter);
    PaintMarker(painter);
    if (m_dragStart) {
        // A drag up or to the left gives reversed corners, which normalized() puts in order; the
        // intersection keeps the band inside the diagram when the pointer leaves it.
        const QRect band = QRect(*m_dragStart, m_dragEnd).normalized().intersected(area);
        if (band.width() >= kDragThreshold || band.height() >= kDragThreshold) {
            QColor fill = kRubberBandColour;
            fill.setAlpha(40);
            painter.fillRect(band, fill);
            painter.setPen(QPen(kRubberBandColour, 1, Qt::DashLine));
            painter.drawRect(band.adjusted(0, 0, -1, -1));
        }
    }
    PaintStatus(painter);
}

// Needs m_shown to be set. rowsToo is true for the diagram, whose rows follow the x range, and
// false for the strip, whose rows are the same in every view.
void COrbitWindow::PaintPicture(QPainter& painter, const QImage& image, QRect area,
                                bool rowsToo) const {
    if (image.isNull()) {
        return;
    }
    const OrbitRequest& drawn = m_shown->request;
    // A picture made for this view and size is copied pixel for pixel, without the blur of
    // scaling.
    if (drawn.view == m_view && image.width() == area.width() &&
        (!rowsToo || image.height() == area.height())) {
        painter.drawImage(area.topLeft(), image);
        return;
    }
    // An older picture stands in, stretched to where its part of the current
    // view lies, until the new one is ready.
    if (const auto preview = OrbitPreviewRects(drawn.view, QSize(drawn.width, drawn.height), m_view,
                                               area, rowsToo)) {
        QRectF source = preview->source;
        if (!rowsToo) {
            // The preview's source rows refer to the diagram, so the strip uses its own full
            // height instead and is stretched only sideways.
            source.setTop(0);
            source.setBottom(image.height());
        }
        painter.save();
        // Keeps the stretched picture off the margins; save and restore stop the clip from
        // affecting what is painted afterwards.
        painter.setClipRect(area);
        painter.drawImage(preview->target, image, source);
        painter.restore();
    }
}

void COrbitWindow::PaintAxes(QPainter& painter) const {
    const QRect area = DiagramRect();
    const QRect strip = StripRect();
    const QFontMetrics metrics(font());
    painter.setPen(kTextColour);

    const auto rTicks = OrbitAxisTicks(
        m_view.rMin, m_view.rMax, area.width(), kRLabelSpacing,
        [&](const std::string& label) { return metrics.horizontalAdvance(FromUtf8(label)); });
    // The row at bottom() + 1 holds the strip's frame, so the ticks start one below it.
    const int tickTop = strip.bottom() + 2;
    for (const OrbitTick& tick : rTicks) {
        const int x = std::min(area.left() + PixelOf(tick.offset), area.right());
        painter.drawLine(x, tickTop, x, tickTop + kTickLength - 1);
        const QString label = FromUtf8(tick.label);
        const int labelWidth = metrics.horizontalAdvance(label);
        // Centres the label on its tick but keeps it inside the window. The inner max matters when
        // a label is wider than the window: std::clamp requires an upper bound no lower than the
        // lower one.
        const int left = std::clamp(x - labelWidth / 2, 0, std::max(0, width() - labelWidth));
        painter.drawText(left, tickTop + kTickLength + kLabelGap + metrics.ascent(), label);
    }
    // The axes' names in the left margin: x beside the diagram, r on the row
    // of the r labels, lambda beside the strip.
    painter.drawText(kLabelGap, tickTop + kTickLength + kLabelGap + metrics.ascent(),
                     QStringLiteral("r"));

    for (const OrbitTick& tick : XTicks(m_view, area.height(), metrics)) {
        // Offsets count upwards from the bottom edge. With rows 10 to 409, offset 400 gives 409 -
        // 400 + 1 = 10, the top row, and offset 0 gives 410, which the min brings back to 409.
        const int y = std::min(area.bottom() - PixelOf(tick.offset) + 1, area.bottom());
        const int tickRight = area.left() - 2;
        painter.drawLine(tickRight - kTickLength + 1, y, tickRight, y);
        const QString label = FromUtf8(tick.label);
        const int labelRight = tickRight - kTickLength - kLabelGap;
        const int top = std::clamp(y - metrics.height() / 2, 0, std::max(0, area.bottom()));
        painter.drawText(QRect(0, top, labelRight, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, label);
    }
    painter.drawText(kLabelGap, area.top() + metrics.ascent(), QStringLiteral("x"));

    // The strip's scale: its zero line and its ends.
    const std::pair<double, const char*> stripLabels[] = {
        {kOrbitStripTop, "1"}, {0.0, "0"}, {kOrbitStripBottom, "-2"}};
    // The label texts are written out, not derived from kOrbitStripTop and kOrbitStripBottom, so
    // changing either constant means changing its text as well.
    for (const auto& [lambda, text] : stripLabels) {
        const int y = strip.top() + PixelOf(OrbitStripOffset(lambda, strip.height()));
        painter.drawText(
            QRect(0, y - metrics.height() / 2, area.left() - 2 - kLabelGap, metrics.height()),
            Qt::AlignRight | Qt::AlignVCenter, QString::fromLatin1(text));
    }
    painter.drawText(kLabelGap, strip.top() + strip.height() / 2 + metrics.ascent() / 2,
                     QString(QChar(0x03bb)));
}

void COrbitWindow::PaintMarker(QPainter& painter) const {
    if (!m_markerR) {
        return;
    }
    const QRect area = DiagramRect();
    const int column = OrbitColumnOf(m_view, area.width(), *m_markerR);
    // The marked r is outside the current view. m_markerR keeps its value, so the line returns
    // once the view covers it again.
    if (column < 0) {
        return;
    }
    const QRect strip = StripRect();
    const int x = area.left() + column;
    painter.setPen(QPen(kMarkerColour, 1, Qt::DashLine));
    painter.drawLine(x, area.top(), x, area.bottom());
    painter.drawLine(x, strip.top(), x, strip.bottom());
}

void COrbitWindow::PaintStatus(QPainter& painter) const {
    const QRect bar(0, height() - kStatusHeight, width(), kStatusHeight);
    painter.fillRect(bar, kStatusColour);
    painter.setPen(kTextColour);
    const QRect text = bar.adjusted(kStatusPadding, 0, -kStatusPadding, 0);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(StatusText(), Qt::ElideRight, text.width()));
}

void COrbitWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The widget counts as visible by now, so this call gets past the check in Recompute.
    Recompute();
}

void COrbitWindow::closeEvent(QCloseEvent* event) {
    m_job->Cancel();
    // Must go with the cancel: if it stayed true, showing the window again with the same request
    // would look like work in progress, and Recompute would submit nothing.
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
    // Only a press inside the diagram starts a drag. m_dragStart doubles as the flag that one is
    // under way.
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
    // Repaints on every move, as the status line shows the numbers under the pointer even without
    // a drag.
    update();
}

void COrbitWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_dragStart) {
        return;
    }
    const QPoint from = *m_dragStart;
    const QPoint to = event->position().toPoint();
    // Cleared before the handlers run, so that no later paint still shows the rubber band.
    m_dragStart.reset();
    if (std::abs(to.x() - from.x()) < kDragThreshold &&
        std::abs(to.y() - from.y()) < kDragThreshold) {
        // Movement below the threshold on both axes counts as a click, placed where the button
        // went down and not where it came up.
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
    // Qt gives the angle in eighths of a degree, and a common wheel notch is 15 degrees, or 120.
    // Finer devices send less, so 30 becomes a quarter notch; purely sideways scrolling gives 0
    // and is ignored.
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
        // On many layouts plus is the shifted equals key, so this accepts it without Shift.
        case Qt::Key_Equal:
            OnMoreIterations();
            break;
        case Qt::Key_Minus:
            OnFewerIterations();
            break;
        default:
            // Keys not used here go to the base class, which can pass them on.
            QWidget::keyPressEvent(event);
            break;
    }
}

}  // namespace tarvel
