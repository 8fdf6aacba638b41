/*
 * Runs the explorer window: sliders, the dialog's values and the map change one state, and a job
 * computes the frame painted for it. SetState limits the new state, shows it in the controls,
 * requests a frame and reports a changed r to the marker's listener. Request passes the wish to
 * m_frames, which submits to the job or cancels it; the job's callback posts OnFrameReady to the
 * GUI thread, and an accepted frame leads to a repaint. The job must exist before the first
 * request.
 */
#include "explorer_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>
#include <cmath>

#include "explorer_job.h"
#include "explorer_text.h"
#include "explorer_x_range.h"
#include "figure_actions.h"
#include "figure_render.h"
#include "map_chooser.h"
#include "status_line_accessible.h"
#include "utf8_text.h"

namespace tarvel {
namespace {

constexpr int kNameWidth = 34;
constexpr int kValueWidth = 70;
constexpr int kGap = 6;

// Rounded, not cut: a position divided by the scale and multiplied again may come out a hair below
// the whole number, and cutting would move the slider down a step.
int SliderPosition(double value) {
    // Values stay within 0..5, so the product is far from int's limits.
    return static_cast<int>(std::lround(value * ExplorerWindow::kSliderScale));
}

}  // namespace

// The two lambdas given to m_frames reach through m_job, which is made only further down, so
// nothing before that may request or stop a frame.
ExplorerWindow::ExplorerWindow(ExplorerLink& link)
    : QWidget(nullptr),
      m_link(link),
      m_frames([this](const ExplorerRequest& request) { m_job->Submit(request); },
               [this] { m_job->Cancel(); }) {
    // First, before anything asks for the window's accessible interface.
    m_statusLine = new StatusLineAccessible(
        *this, [this] { return StatusText(); }, [this] { return Layout().status; });
    // Qt does not clear the background under this attribute, so paintEvent has to fill the whole
    // window itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    QSize size(kDefaultWidth, kDefaultHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // At most nine tenths of the free screen: with 1000 pixels of free height the window
        // starts no taller than 900.
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    }
    resize(size);
    // Made before BuildControls, which ends in PlaceControls and asks the chooser for its size.
    m_mapChooser = new MapChooser(m_link.Map(), this);
    m_mapSubscription = m_link.Map().Subscribe([this] { OnMapChanged(); });
    BuildControls();

    // The job's thread only posts; the call runs here, on the GUI thread.
    m_job = std::make_unique<ExplorerJob>([this] {
        // With the window as context object, Qt drops a posted call that is still waiting when the
        // window is destroyed.
        QMetaObject::invokeMethod(
            this, [this] { OnFrameReady(); }, Qt::QueuedConnection);
    });
    const ExplorerValues values = m_link.DialogValues();
    // Needs the job above: SetState ends in Request, which for a window still hidden tells
    // m_frames to stop.
    SetState(WithX0(WithR(m_state, values.r), values.x0));
    // The dialog's r is the logistic map's.
    if (!m_link.Map().IsLogistic()) {
        OnMapChanged();
    }
}

ExplorerWindow::~ExplorerWindow() {
    // The job goes before the other members that its callback leads to. The subscription also
    // captures this window and is not tied to its lifetime, so it is undone by hand.
    m_job.reset();
    m_link.Map().Unsubscribe(m_mapSubscription);
    // A window closed earlier has already cleared its marker and has m_open false, so the listener
    // is not told twice.
    if (m_open && m_markerChanged) {
        m_markerChanged(std::nullopt);
    }
}

void ExplorerWindow::BuildControls() {
    const auto make = [this](const QString& name, int maximum, Control& control) {
        control.name = new QLabel(name, this);
        control.name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        control.slider = new QSlider(Qt::Horizontal, this);
        control.slider->setRange(0, maximum);
        control.slider->setSingleStep(1);
        // kSliderScale positions make a value of 1, so a page step changes the value by 0.1.
        control.slider->setPageStep(kSliderScale / 10);
        control.slider->setFocusPolicy(Qt::StrongFocus);
        control.slider->setAccessibleName(name);
        control.name->setBuddy(control.slider);
        control.slider->installEventFilter(this);
        control.value = new QLabel(this);
        control.value->setAccessibleName(name + QStringLiteral(" value"));
    };
    make(QStringLiteral("r"), SliderPosition(kExplorerMaxR), m_r);
    make(QStringLiteral("x(0)"), SliderPosition(kExplorerMaxX0), m_x0);
    // Only moves made at the slider arrive here: ShowStateInControls blocks the signals while it
    // sets the positions.
    connect(m_r.slider, &QSlider::valueChanged, this, [this](int position) {
        SetState(WithR(m_state, static_cast<double>(position) / kSliderScale));
    });
    connect(m_x0.slider, &QSlider::valueChanged, this, [this](int position) {
        SetState(WithX0(m_state, static_cast<double>(position) / kSliderScale));
    });
    PlaceControls();
}

void ExplorerWindow::PlaceControls() {
    const QRect row = Layout().controls;
    const int half = row.width() / 2;
    // Room for the usual values; a longer one (a value typed in the dialog
    // with all its digits) widens both labels rather than being cut.
    int valueWidth = kValueWidth;
    for (const QLabel* value : {m_r.value, m_x0.value}) {
        valueWidth =
            std::max(valueWidth, value->fontMetrics().horizontalAdvance(value->text()) + 2);
    }
    // In a row of 800 with labels of 70, half is 400 and the slider gets 400 - 34 - 70 - 18 = 278.
    // It starts at 40, the value at 324, and the value ends at 394, one gap before the next
    // control.
    const int sliderWidth = std::max(1, half - kNameWidth - valueWidth - 3 * kGap);
    const auto place = [&](const Control& control, int left) {
        control.name->setGeometry(left, row.top(), kNameWidth, row.height());
        control.slider->setGeometry(left + kNameWidth + kGap, row.top(), sliderWidth, row.height());
        control.value->setGeometry(left + kNameWidth + 2 * kGap + sliderWidth, row.top(),
                                   valueWidth, row.height());
    };
    place(m_r, 0);
    place(m_x0, half);
    // The map's combo box at the status line's right end.
    const QRect status = Layout().status;
    const QSize hint = m_mapChooser->sizeHint();
    const int chooserHeight = std::min(hint.height(), status.height());
    // QRect::right is the last pixel inside, so the chooser leaves one pixel free at the edge.
    m_mapChooser->setGeometry(status.right() - hint.width(),
                              status.top() + (status.height() - chooserHeight) / 2, hint.width(),
                              chooserHeight);
}

void ExplorerWindow::OnMapChanged() {
    const UnimodalMap& map = m_link.Map().Map();
    // m_stateMap is the map that m_state's r belongs to. Its range has to be read before it is
    // overwritten, since r is carried over from the old range to the new one.
    const MapInterval from = m_stateMap.ParameterRange();
    const MapInterval to = map.ParameterRange();
    m_stateMap = map;
    const ExplorerState next = ExplorerStateForRange(m_state, from, to);
    if (next.r != m_state.r) {
        SetState(next);
    }
    // Done even when r stayed the same and SetState was skipped: the title, the description and
    // the frame depend on the map as well.
    m_notice.clear();
    ShowStateInControls();
    Request();
    update();
}

void ExplorerWindow::OnStepMap(int steps) {
    m_link.Map().Step(steps);
}

ExplorerLayout ExplorerWindow::Layout() const {
    return ExplorerPanelLayout(size());
}

QString ExplorerWindow::StatusText() const {
    const std::string text = ExplorerStatusText(m_state, ShownFrame());
    // A notice stands before the status text until the next SetState or change of map clears it.
    return FromUtf8(m_notice.empty() ? text : m_notice + "   " + text);
}

void ExplorerWindow::SetState(const ExplorerState& state) {
    m_notice.clear();
    const ExplorerState next = WithinLimits(state, m_state);
    // Compared before m_state is overwritten. The marker shows r alone, so a change of x(0) is not
    // reported.
    const bool rChanged = next.r != m_state.r;
    m_state = next;
    ShowStateInControls();
    Request();
    update();
    if (rChanged && m_open && m_markerChanged) {
        m_markerChanged(m_state.r);
    }
}

std::optional<double> ExplorerWindow::MarkerR() const {
    return m_open ? std::optional<double>(m_state.r) : std::nullopt;
}

void ExplorerWindow::SetR(double r) {
    SetState(WithR(m_state, r));
}

void ExplorerWindow::ShowStateInControls() {
    setWindowTitle(FromUtf8(ExplorerCaption(m_state, m_link.Map().Map())));
    setAccessibleName(windowTitle());
    setAccessibleDescription(FromUtf8(ExplorerDescription(m_state, m_link.Map().Map())));
    // The sliders show the state; moving them here must not move it again.
    const QSignalBlocker rBlocker(m_r.slider);
    const QSignalBlocker x0Blocker(m_x0.slider);
    // The slider takes the nearest position, while the state keeps all digits of r. Unblocked,
    // valueChanged would write the rounded position back and lose them.
    m_r.slider->setValue(SliderPosition(m_state.r));
    m_x0.slider->setValue(SliderPosition(m_state.x0));
    m_r.value->setText(FromUtf8(ExplorerNumber(m_state.r)));
    m_x0.value->setText(FromUtf8(ExplorerNumber(m_state.x0)));
    // Placed last, because a longer value text widens its label and shortens the sliders.
    PlaceControls();
}

void ExplorerWindow::Request() {
    // A hidden window has nothing computed for it; showEvent requests again.
    if (!isVisible()) {
        m_frames.Stop();
        return;
    }
    ExplorerRequest request = ExplorerRequestFor(m_state, Layout(), devicePixelRatioF());
    // ExplorerRequestFor is given no map, so the current one is filled in before the request goes
    // out.
    request.map = m_link.Map().Map();
    m_frames.Want(request);
}

void ExplorerWindow::OnFrameReady() {
    std::optional<ExplorerFrame> frame = m_job->Take();
    if (!frame) {
        return;
    }
    // Copied first, because the frame that holds the request is moved from in the call below.
    const ExplorerRequest request = frame->request;
    if (m_frames.Arrive(request, std::move(*frame))) {
        update();
    }
}

void ExplorerWindow::OnHome() {
    const ExplorerValues values = m_link.DialogValues();
    SetState(WithX0(WithR(m_state, values.r), values.x0));
    if (!m_link.Map().IsLogistic()) {
        // The dialog's r is the logistic map's: brought into the map's range.
        m_stateMap = LogisticMap();
        // With m_stateMap set to the logistic map, this takes r as coming from that map's range
        // and carries it into the current map's, as at a real change of map.
        OnMapChanged();
    }
}

void ExplorerWindow::OnEnter() {
    if (!m_link.Map().IsLogistic()) {
        // The dialog runs the logistic map: another map's r means nothing there.
        m_notice = CurrentMapBlocksDialogText(m_link.Map().Map());
        // State and frame are unchanged and only the status text is new, so a repaint is enough.
        update();
        return;
    }
    m_link.SetValues(m_state.r, m_state.x0);
}

void ExplorerWindow::EnableFigureKeys(Services& services) {
    // The source is put together when the lambda is called, so it has the state and frame of that
    // moment.
    new FigureActions(*this, services, [this] {
        FigureSource source = FigureSourceOf(*this);
        source.values = ExplorerValuesText(StatusText().toStdString(), ShownFrame());
        source.paint = [this](QPainter& painter) {
            painter.setFont(FigureTextFont(*this));
            // No controlsWidth is given, so the status text stays whole: PaintControls draws the
            // sliders' row but not the combo box.
            PaintExplorerPanels(painter, Layout(), ShownFrame(), StatusText());
            PaintControls(painter);
        };
        return source;
    });
}

void ExplorerWindow::PaintControls(QPainter& painter) {
    // The sliders' row as on screen. The names and values are drawn as text
    // in the painter's font, which keeps its size relative to the panels on
    // every device; the sliders as their style draws them.
    painter.fillRect(Layout().controls, palette().window());
    painter.setPen(palette().windowText().color());
    for (const Control* control : {&m_r, &m_x0}) {
        for (const QLabel* label : {control->name, control->value}) {
            painter.drawText(label->geometry(), static_cast<int>(label->alignment()),
                             label->text());
        }
        // DrawChildren alone leaves out the slider's window background, as the row has just been
        // filled.
        control->slider->render(&painter, control->slider->pos(), QRegion(), QWidget::DrawChildren);
    }
}

void ExplorerWindow::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.setFont(FigureTextFont(*this));
    // From the chooser's left edge to the window's right: 900 wide with the chooser at 780 gives
    // 120 pixels to keep clear.
    const int controlsWidth =
        m_mapChooser && m_mapChooser->isVisible() ? width() - m_mapChooser->x() : 0;
    PaintExplorerPanels(painter, Layout(), ShownFrame(), StatusText(), controlsWidth);
    m_statusLine->Update();
}

void ExplorerWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    setFocus(Qt::OtherFocusReason);
    // The window counts as visible by now, so this request goes through, unlike those made while
    // it was hidden.
    Request();
    // Set before the call below, as MarkerR gives no value while m_open is false.
    m_open = true;
    if (m_markerChanged) {
        m_markerChanged(MarkerR());
    }
}

void ExplorerWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // A close that was not accepted leaves the window open, so its frames and marker stay.
    if (event->isAccepted()) {
        m_frames.Stop();
        m_open = false;
        if (m_markerChanged) {
            m_markerChanged(std::nullopt);
        }
    }
}

void ExplorerWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceControls();
    // The curve points and histogram bins asked for depend on the panels' pixel size, so a new
    // size needs a new frame.
    Request();
}

}  // namespace tarvel
