// The orbit diagram window's painting: a frame of what it shows, taken at one
// moment, painted on the screen or on a figure's painter by the picture
// (orbit_diagram_picture.h) through the QPainter backend.
#include <QPaintEvent>
#include <QPainter>

#include "cascade.h"
#include "figure_render.h"
#include "map_chooser.h"
#include "orbit_diagram_picture.h"
#include "orbit_window.h"
#include "painter_qt.h"
#include "status_line_accessible.h"

namespace tarvel {

// Copies the window's state into a Frame, then translates that Frame into the plain types the
// diagram painter takes. paintEvent takes a screen frame and paints it at once; a figure frame
// differs in its text line and has neither a drag band nor room kept for the map chooser.
// PaintFrame works from the Frame it is given, so later changes to the window's fields don't reach
// a frame already taken.
OrbitWindow::Frame OrbitWindow::TakeFrame(bool figure) const {
    Frame frame;
    frame.size = size();
    frame.area = DiagramRect();
    frame.strip = StripRect();
    const OrbitRequest current = CurrentRequest();
    frame.devicePixels = QSize(current.width, current.height);
    frame.view = View();
    // Null stands for no diagram yet; PaintFrame tests for it.
    frame.drawn = m_diagrams.Shown().value_or(nullptr);
    frame.markerR = m_markerR;
    frame.explorerR = m_explorerR;
    frame.cascadeMarks = m_cascadeMarksShown;
    frame.font = FigureTextFont(*this);
    if (figure) {
        frame.line = FigureLine();
    } else {
        frame.line = StatusText();
        if (m_mapChooser && m_mapChooser->isVisible()) {
            // From the chooser's left edge to the window's right edge: 800 wide with the chooser
            // at 600 gives 200.
            frame.statusControlsWidth = width() - m_mapChooser->x();
        }
        if (m_dragStart) {
            // A drag may run up or left, so the corners are put in order before clipping to the
            // diagram.
            frame.band = QRect(*m_dragStart, m_dragEnd).normalized().intersected(frame.area);
        }
    }
    return frame;
}

void OrbitWindow::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    PaintFrame(painter, TakeFrame(false));
    // What the status line now shows, for a screen reader.
    m_statusLine->Update();
}

void OrbitWindow::PaintFrame(QPainter& painter, const Frame& f) {
    painter.setFont(f.font);
    const auto pixels = [](const QRect& r) {
        return PixelRect{r.x(), r.y(), r.width(), r.height()};
    };
    OrbitDiagramFrame frame;
    frame.width = f.size.width();
    frame.height = f.size.height();
    frame.area = pixels(f.area);
    frame.strip = pixels(f.strip);
    frame.status = PixelRect{0, frame.height - kStatusHeight, frame.width, kStatusHeight};
    frame.view = f.view;
    frame.deviceWidth = f.devicePixels.width();
    frame.deviceHeight = f.devicePixels.height();
    if (f.drawn) {
        // The drawn diagram brings its own request, since it may have been made for another view
        // than the current one.
        frame.drawn = f.drawn->request;
        frame.density = ViewOf(f.drawn->density);
        frame.lyapunov = ViewOf(f.drawn->strip);
    }
    frame.markerR = f.markerR;
    frame.explorerR = f.explorerR;
    frame.cascadeMarks = f.cascadeMarks ? &WidestCascade() : nullptr;
    if (f.band) {
        frame.band = pixels(*f.band);
    }
    frame.line = f.line.toStdString();
    frame.statusControlsWidth = f.statusControlsWidth;
    QtPainter backend(painter, QFontMetrics(f.font));
    PaintOrbitDiagram(backend, frame);
}

}  // namespace tarvel
