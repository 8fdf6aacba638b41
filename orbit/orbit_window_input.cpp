// The orbit diagram window's mouse and keys: clicks send r to the dialog, the
// rest goes to the navigator.
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

#include "cascade.h"
#include "cascade_window.h"
#include "keys_help_window.h"
#include "orbit_link.h"
#include "orbit_text.h"
#include "orbit_window.h"

namespace tarvel {

namespace {

// Turns the window's mouse and key events into calls on the navigator, the link and the helper
// windows. The Qt event handlers at the end only decode an event, then call an On... method, which
// does the work; view changes go through AfterNavigation. A left drag lives in m_dragStart and
// m_dragEnd from press to release, and IsClick then decides between a click and a zoom: the
// pointer must have moved less than the threshold on both axes to count as a click. Positions
// arrive in window pixels and become columns or offsets from the diagram's corner before use.
bool IsClick(QPoint from, QPoint to) {
    return std::abs(to.x() - from.x()) < OrbitNavigator::kDragThreshold &&
           std::abs(to.y() - from.y()) < OrbitNavigator::kDragThreshold;
}

}  // namespace

// Column 0 is a valid answer, the diagram's left edge, so callers test for >= 0; -1 means the
// point is outside.
int OrbitWindow::ColumnAt(QPoint point) const {
    const QRect area = DiagramRect();
    return area.contains(point) ? point.x() - area.left() : -1;
}

// The diagram is tried first, then the strip, each measured from its own left edge, with the same
// -1 for neither.
int OrbitWindow::ReadoutColumnAt(QPoint point) const {
    const int column = ColumnAt(point);
    if (column >= 0) {
        return column;
    }
    const QRect strip = StripRect();
    return strip.contains(point) ? point.x() - strip.left() : -1;
}

// Returns true only when an r was really sent. A point outside the diagram fails silently, while
// another map than the logistic one leaves a notice for the repaint.
bool OrbitWindow::SendColumnRToDialog(QPoint point) {
    const int column = ColumnAt(point);
    if (column < 0) {
        return false;
    }
    if (!m_link.Map().IsLogistic()) {
        // The dialog runs the logistic map: another map's r means nothing there.
        m_notice = CurrentMapBlocksDialogText(m_link.Map().Map());
        update();
        return false;
    }
    // The width is in the same window pixels as the column, so the two must come from the same
    // rectangle.
    const ShortDecimal r = OrbitColumnDecimal(View(), DiagramRect().width(), column);
    m_link.SetR(r.value);
    SetMarkerR(r.value);
    return true;
}

// The navigator's run ends even if the click lies outside the diagram and sends nothing.
void OrbitWindow::OnClick(QPoint point) {
    m_navigator.EndRun();
    SendColumnRToDialog(point);
}

// The plot is started only after an r was accepted, so a refused double click doesn't run it with
// the dialog's earlier r.
void OrbitWindow::OnDoubleClick(QPoint point) {
    m_navigator.EndRun();
    if (SendColumnRToDialog(point)) {
        m_link.RunPlanePlot();
    }
}

void OrbitWindow::OnSweep(QPoint point) {
    const int column = ColumnAt(point);
    if (column >= 0) {
        m_link.SweepR(OrbitColumnDecimal(View(), DiagramRect().width(), column).value);
    }
}

// The start is inside the diagram, because a press elsewhere begins no drag, but the end may be
// anywhere. After the shift it can be negative or past the far edge, and it is passed on like
// that. With the diagram's left edge at 50, a drag from x = 70 to x = 40 becomes 20 to -10.
void OrbitWindow::OnDragZoom(QPoint from, QPoint to) {
    const QPoint origin = DiagramRect().topLeft();
    from -= origin;
    to -= origin;
    AfterNavigation(m_navigator.ZoomToRectangle(from.x(), from.y(), to.x(), to.y()));
}

void OrbitWindow::OnWheelZoom(QPoint point, double notches) {
    AfterNavigation(m_navigator.WheelZoom(point.x() - DiagramRect().left(), notches));
}

void OrbitWindow::OnBack() {
    AfterNavigation(m_navigator.Back());
}

void OrbitWindow::OnHome() {
    AfterNavigation(m_navigator.Home());
}

void OrbitWindow::OnPan(int rSteps, int xSteps) {
    AfterNavigation(m_navigator.Pan(rSteps, xSteps));
}

// The cap comes before the doubling, so the product can't pass kMaxIterations or overflow. Were
// the limit 1000, 300 would give 600, and 700 would be cut to 500 and give 1000.
void OrbitWindow::OnMoreIterations() {
    SetIterations(std::min(m_plotted, kMaxIterations / 2) * 2);
}

// Integer halving drops the remainder, so it doesn't exactly undo a doubling: 5 becomes 2, which
// doubles to 4.
void OrbitWindow::OnFewerIterations() {
    SetIterations(m_plotted / 2);
}

// Switching off works for every map; switching on needs the logistic one, otherwise the flag stays
// false.
void OrbitWindow::OnToggleCascadeMarks() {
    // The marks are the logistic map's cascade.
    m_cascadeMarksShown = !m_cascadeMarksShown && m_link.Map().IsLogistic();
    update();
}

void OrbitWindow::OnStepMap(int steps) {
    m_link.Map().Step(steps);
}

void OrbitWindow::OnShowCascadeTable() {
    const UnimodalMap& map = m_link.Map().Map();
    if (m_cascadeWindow && !(m_cascadeWindow->Map() == map)) {
        // Of another map: a new table.
        m_cascadeWindow->hide();
        m_cascadeWindow->deleteLater();
        m_cascadeWindow = nullptr;
    }
    if (!m_cascadeWindow) {
        m_cascadeWindow = map.Kind() == MapKind::Logistic ? new CascadeWindow(WidestCascade(), this)
                                                          : new CascadeWindow(map, this);
        if (m_figureServices) {
            m_cascadeWindow->EnableFileKeys(*m_figureServices);
        }
    }
    // A table already open for this map is reused, and these calls bring it to the front.
    m_cascadeWindow->show();
    m_cascadeWindow->raise();
    m_cascadeWindow->activateWindow();
}

void OrbitWindow::OnShowKeysHelp() {
    if (!m_keysHelp) {
        m_keysHelp = new KeysHelpWindow(OrbitDiagramKeysHelp(), this);
    }
    m_keysHelp->ShowAndRaise();
}

void OrbitWindow::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton && DiagramRect().contains(point)) {
        // Setting both ends keeps a repaint before the first move from using the end of an earlier
        // drag.
        m_dragStart = point;
        m_dragEnd = point;
    }
}

void OrbitWindow::mouseMoveEvent(QMouseEvent* event) {
    m_mouse = event->position().toPoint();
    // A drag under way takes precedence, so holding Shift during it doesn't sweep r.
    if (m_dragStart) {
        m_dragEnd = *m_mouse;
    } else if (event->modifiers() & Qt::ShiftModifier) {
        OnSweep(*m_mouse);
    }
    update();
}

void OrbitWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_dragStart) {
        return;
    }
    const QPoint from = *m_dragStart;
    const QPoint to = event->position().toPoint();
    // The drag is cleared before the handlers run, so a frame taken from here on has no band. The
    // start was copied out first because the click uses the pressed point, not the released one.
    m_dragStart.reset();
    if (IsClick(from, to)) {
        OnClick(from);
    } else {
        OnDragZoom(from, to);
    }
    update();
}

void OrbitWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // The release that follows is no drag's end.
        m_dragStart.reset();
        // Qt sends press, release, double click, release, so the first click has already gone
        // through OnClick.
        OnDoubleClick(event->position().toPoint());
    }
}

void OrbitWindow::wheelEvent(QWheelEvent* event) {
    // Qt reports 120 units for one notch of a common wheel; finer devices send less, so 30 gives
    // 0.25 of a notch. A purely horizontal scroll gives 0 and is accepted without zooming.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches != 0) {
        OnWheelZoom(event->position().toPoint(), notches);
    }
    event->accept();
}

void OrbitWindow::leaveEvent(QEvent* event) {
    m_mouse.reset();
    update();
    QWidget::leaveEvent(event);
}

void OrbitWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Backspace:
            OnBack();
            break;
        case Qt::Key_Home:
            OnHome();
            break;
        case Qt::Key_Left:
            OnPan(-1, 0);
            break;
        case Qt::Key_Right:
            OnPan(1, 0);
            break;
        case Qt::Key_Up:
            OnPan(0, 1);
            break;
        case Qt::Key_Down:
            OnPan(0, -1);
            break;
        // On many layouts plus is Shift with the equals key, so the unshifted key works too.
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            OnMoreIterations();
            break;
        case Qt::Key_Minus:
            OnFewerIterations();
            break;
        case Qt::Key_F:
            if (event->modifiers() == Qt::NoModifier) {
                OnToggleCascadeMarks();
            } else {
                // The base class ignores the key, which lets it travel on to the parent widget.
                QWidget::keyPressEvent(event);
            }
            break;
        case Qt::Key_T:
            if (event->modifiers() == Qt::ControlModifier) {
                OnShowCascadeTable();
            } else {
                QWidget::keyPressEvent(event);
            }
            break;
        case Qt::Key_F1:
            OnShowKeysHelp();
            break;
        case Qt::Key_M:
            // The modifiers are compared as a whole, so Ctrl+M or Ctrl+Shift+M isn't taken here;
            // Shift alone steps backwards.
            if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::ShiftModifier) {
                OnStepMap(event->modifiers() == Qt::ShiftModifier ? -1 : 1);
            } else {
                QWidget::keyPressEvent(event);
            }
            break;
        default:
            QWidget::keyPressEvent(event);
            break;
    }
}

}  // namespace tarvel
