// The explorer window's keys, mouse and wheel.

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "explorer_window.h"
#include "keys_help_window.h"
#include "orbit_text.h"

namespace tarvel {
namespace {

// In the eighths of a degree that Qt reports, so one notch is 15 degrees of wheel.
constexpr int kAnglePerNotch = 120;

// Shift is tested first, so Shift and Ctrl held together give the fine step.
ExplorerStep StepOf(Qt::KeyboardModifiers modifiers) {
    if (modifiers & Qt::ShiftModifier) {
        return ExplorerStep::Fine;
    }
    if (modifiers & Qt::ControlModifier) {
        return ExplorerStep::Coarse;
    }
    return ExplorerStep::Normal;
}

}  // namespace

// Only the column counts; the point's height is ignored. The 0.5 takes the column's centre, and
// the clamp pins a drag that leaves the plot sideways to 0 or 1.
void ExplorerWindow::OnCobwebPoint(QPoint point) {
    const QRect plot = ExplorerPlotRect(Layout().cobweb);
    const double width = plot.width();
    const double x = std::clamp((point.x() - plot.left() + 0.5) / width, 0.0, 1.0);
    // The fewest digits that still name the pixel column under the mouse.
    const double halfPixel = 0.5 / width;
    // In a plot 256 pixels wide, column 76 has its centre at 76.5 / 256 = 0.2988 and takes any
    // number within 0.00195 of it, so 0.3 passes.
    const ShortDecimal number =
        ShortestDecimal(x, [&](double read) { return std::abs(read - x) <= halfPixel; });
    SetState(WithX0(m_state, number.value));
}

void ExplorerWindow::OnShowKeysHelp() {
    // Built at the first F1 and kept, so later presses show the same window again.
    if (!m_keysHelp) {
        m_keysHelp = new KeysHelpWindow(ExplorerKeysHelp(), this);
    }
    m_keysHelp->ShowAndRaise();
}

void ExplorerWindow::keyPressEvent(QKeyEvent* event) {
    const ExplorerStep step = StepOf(event->modifiers());
    const int key = event->key();
    // Qt numbers the digit keys in sequence, so the distance from Key_0 is k itself: Key_5 gives
    // 5.
    if (key >= Qt::Key_1 && key <= Qt::Key_8) {
        SetState(WithK(m_state, key - Qt::Key_0));
        return;
    }
    switch (key) {
        case Qt::Key_Left:
            SetState(MoveR(m_state, -1, step));
            break;
        case Qt::Key_Right:
            SetState(MoveR(m_state, 1, step));
            break;
        case Qt::Key_Down:
            SetState(MoveX0(m_state, -1, step));
            break;
        case Qt::Key_Up:
            SetState(MoveX0(m_state, 1, step));
            break;
        case Qt::Key_BracketLeft:
            SetState(LowerN(m_state));
            break;
        case Qt::Key_BracketRight:
            SetState(RaiseN(m_state));
            break;
        case Qt::Key_Home:
            OnHome();
            break;
        case Qt::Key_M:
            // M with Ctrl, Alt or another modifier is not taken here and goes on to QWidget.
            if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::ShiftModifier) {
                OnStepMap(event->modifiers() == Qt::ShiftModifier ? -1 : 1);
            } else {
                QWidget::keyPressEvent(event);
            }
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            OnEnter();
            break;
        case Qt::Key_F1:
            OnShowKeysHelp();
            break;
        default:
            QWidget::keyPressEvent(event);
            break;
    }
}

bool ExplorerWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A slider's own Home would send its value to 0; the arrows stay the
        // slider's, on its own value.
        if (key->key() == Qt::Key_Home || key->key() == Qt::Key_Return ||
            key->key() == Qt::Key_Enter) {
            // Calls the window's handler directly; returning true then keeps the key from the
            // slider.
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ExplorerWindow::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    // The press must fall inside the plot to start a drag, but later moves need not, as
    // OnCobwebPoint clamps them.
    if (event->button() == Qt::LeftButton && ExplorerPlotRect(Layout().cobweb).contains(point)) {
        m_dragging = true;
        OnCobwebPoint(point);
    }
}

void ExplorerWindow::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragging) {
        OnCobwebPoint(event->position().toPoint());
    }
}

void ExplorerWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_dragging = false;
    }
}

void ExplorerWindow::wheelEvent(QWheelEvent* event) {
    // Fine-grained wheels send parts of a notch; r moves by whole ones.
    m_wheelAngle += event->angleDelta().y();
    // Division truncates toward zero, so the remainder keeps its sign and turning back first uses
    // it up. Three events of 50 add up to 150: one notch, with 30 left for the next event; -150
    // gives -1 and leaves -30.
    const int notches = m_wheelAngle / kAnglePerNotch;
    m_wheelAngle -= notches * kAnglePerNotch;
    if (notches != 0) {
        SetState(MoveR(m_state, notches, ExplorerStep::Normal));
    }
    event->accept();
}

}  // namespace tarvel
