/*
 * Moves the explorer's state by named verbs and records its panels and status line as display-list
 * bytes. A move changes the state and its texts at once, but the frame and the bytes stay those of
 * the last Draw until Draw is called again. The map is shared: its changes arrive through a
 * subscription, and OnMapChanged then fits r to the new map's range. Home and Enter link the state
 * to the form's boxes.
 */
#include "page_explorer.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "decimal_scan.h"
#include "explorer_panel_inputs.h"
#include "explorer_text.h"
#include "explorer_x_range.h"
#include "input_limits.h"
#include "json_text.h"
#include "orbit_text.h"
#include "paint_serial.h"
#include "recording_painter.h"
#include "text_format.h"

namespace tarvel {

namespace {

constexpr int kMargin = kExplorerPanelMargin;
// A checked box's partner in the limits' check, as the dialog's link takes it.
constexpr double kFairR = 3;
constexpr double kFairX0 = 0.5;

// Both limits are settled before the cast, since converting a double beyond int's range is
// undefined.
int Side(double value) {
    if (!(value >= kPageExplorerMinSide)) {  // NaN too
        return kPageExplorerMinSide;
    }
    return value >= kPageExplorerMaxSide ? kPageExplorerMaxSide : static_cast<int>(value);
}

PixelRect Sized(int x, int y, int width, int height) {
    return {x, y, std::max(1, width), std::max(1, height)};
}

std::string Number(double value) {
    return FormatText("%.17g", value);
}

// A box's number as the dialog's link reads it: scanned as "%lf" and passed
// through the limits' check without its messages.
std::optional<double> CheckedBox(const std::string& text, bool isR) {
    const auto read = ScanDouble(text);
    if (!read) {
        return std::nullopt;
    }
    // The check takes r and x(0) together, so the box not being read gets a fair value. The number
    // as scanned is returned, whatever the check does to its copies.
    double r = isR ? read->value : kFairR;
    double x0 = isR ? kFairX0 : read->value;
    bool passed = true;
    CheckInputLimits(r, x0, [&passed](const std::string&) { passed = false; });
    return passed ? std::optional<double>(read->value) : std::nullopt;
}

}  // namespace

ExplorerPanelRects PageExplorerLayout(int width, int height) {
    width = Side(width);
    height = Side(height);
    ExplorerPanelRects rects;
    rects.status = Sized(0, height - kPageExplorerStatusHeight, width, kPageExplorerStatusHeight);
    const int panelsHeight = rects.status.y - kMargin;
    if (width < kPageExplorerStackWidth) {
        const int inner = width - 2 * kMargin;
        // Density takes what the two halvings leave, so no pixel row is lost: of 401 rows, cobweb
        // gets 200, series 100 and density 101.
        const int cobweb = (panelsHeight - 3 * kMargin) / 2;
        const int rest = (panelsHeight - 3 * kMargin - cobweb) / 2;
        rects.cobweb = Sized(kMargin, kMargin, inner, cobweb);
        rects.series = Sized(kMargin, 2 * kMargin + cobweb, inner, rest);
        rects.density = Sized(kMargin, 3 * kMargin + cobweb + rest, inner,
                              panelsHeight - 3 * kMargin - cobweb - rest);
        return rects;
    }
    // The desktop window's arrangement, its sliders' row left to the page.
    const int half = (width - 3 * kMargin) / 2;
    rects.cobweb = Sized(kMargin, kMargin, half, panelsHeight - kMargin);
    const int right = rects.cobweb.x + rects.cobweb.width + kMargin;
    const int upper = (panelsHeight - 2 * kMargin) / 2;
    rects.series = Sized(right, kMargin, width - right - kMargin, upper);
    rects.density = Sized(right, kMargin + upper + kMargin, width - right - kMargin,
                          panelsHeight - upper - 2 * kMargin);
    return rects;
}

PageExplorer::PageExplorer(CurrentMap& map) : m_map(map) {
    // The callback holds `this`, so the destructor must unsubscribe. A map that is already not the
    // logistic one sends no change, so the handler is run by hand below.
    m_subscription = m_map.Subscribe([this] { OnMapChanged(); });
    if (!m_map.IsLogistic()) {
        OnMapChanged();
    }
}

PageExplorer::~PageExplorer() {
    m_map.Unsubscribe(m_subscription);
}

void PageExplorer::SetState(const ExplorerState& state) {
    m_notice.clear();
    m_state = WithinLimits(state, m_state);
}

bool PageExplorer::Act(std::string_view verb, double a, double b) {
    const auto step = [b] {
        // Any b but 2 or 4, NaN included, means the normal step.
        return b == 2 ? ExplorerStep::Coarse : b == 4 ? ExplorerStep::Fine : ExplorerStep::Normal;
    };
    // Step counts beyond the range's width in its finest steps change nothing more.
    const int steps = std::isfinite(a) ? static_cast<int>(std::clamp(a, -1e6, 1e6)) : 0;
    if (verb == "moveR") {
        SetState(MoveR(m_state, steps, step()));
    } else if (verb == "moveX0") {
        SetState(MoveX0(m_state, steps, step()));
    } else if (verb == "setR") {
        SetState(WithR(m_state, a));
    } else if (verb == "setX0") {
        SetState(WithX0(m_state, a));
    } else if (verb == "setK") {
        SetState(WithK(m_state,
                       std::isfinite(a) ? static_cast<int>(std::clamp(a, 0.0, 9.0)) : m_state.k));
    } else if (verb == "lowerN") {
        SetState(LowerN(m_state));
    } else if (verb == "raiseN") {
        SetState(RaiseN(m_state));
    } else if (verb == "stepMap") {
        // The state is not touched here; OnMapChanged adjusts r when the map reports its change.
        m_map.Step(steps);
    } else if (verb == "chooseMap") {
        // NaN has become 0 in `steps`, so without the finite test it would choose the first map.
        if (std::isfinite(a) && steps >= 0 && steps < kMapChoiceCount) {
            m_map.Choose(static_cast<MapChoice>(steps));
        }
    } else if (verb == "cobweb") {
        const PixelRect plot = ExplorerPlotArea(PageExplorerLayout(m_width, m_height).cobweb);
        // The negated test turns away NaN too. A click outside the plot is still a known verb,
        // hence true.
        if (!(a >= plot.x && a < plot.x + plot.width && b >= plot.y && b < plot.y + plot.height)) {
            return true;
        }
        // As the window reads a click: the fewest digits that still name the
        // pixel column under the mouse.
        const double width = plot.width;
        // The middle of the clicked column: in a plot 400 wide, column 101 gives 101.5 / 400 =
        // 0.25375. A number within half a pixel, 0.00125, still names that column, so 0.254 will
        // do.
        const double x = std::clamp((std::floor(a) - plot.x + 0.5) / width, 0.0, 1.0);
        const double halfPixel = 0.5 / width;
        const ShortDecimal number =
            ShortestDecimal(x, [&](double read) { return std::abs(read - x) <= halfPixel; });
        SetState(WithX0(m_state, number.value));
    } else if (verb == "size") {
        // The picture keeps its old size until the next Draw, but cobweb clicks are placed by the
        // new size at once.
        m_width = Side(a);
        m_height = Side(b);
    } else if (verb == "pixelRatio") {
        m_pixelRatio = std::isfinite(a) ? std::clamp(a, 1.0, 8.0) : 1.0;
    } else {
        return false;
    }
    return true;
}

void PageExplorer::Home(const std::string& rBox, const std::string& x0Box) {
    // Each box is judged alone, so a wrong r does not hold back a good x(0).
    if (const auto r = CheckedBox(rBox, true)) {
        m_lastCheckedR = *r;
    }
    if (const auto x0 = CheckedBox(x0Box, false)) {
        m_lastCheckedX0 = *x0;
    }
    SetState(WithX0(WithR(m_state, m_lastCheckedR), m_lastCheckedX0));
    if (!m_map.IsLogistic()) {
        // The dialog's r is the logistic map's: brought into the map's range.
        m_stateMap = LogisticMap();
        // With m_stateMap reset, r is converted from the logistic map's range and not from the
        // current map's.
        OnMapChanged();
    }
}

std::optional<PageExplorer::BoxTexts> PageExplorer::Enter() {
    if (!m_map.IsLogistic()) {
        // StatusText puts this in front of the usual status until a new state or map clears it.
        m_notice = CurrentMapBlocksDialogText(m_map.Map());
        return std::nullopt;
    }
    // What the dialog's boxes then hold: its members written as "%.15g".
    return BoxTexts{FormatText("%.15g", m_state.r), FormatText("%.15g", m_state.x0)};
}

void PageExplorer::OnMapChanged() {
    // As the desktop window.
    const UnimodalMap& map = m_map.Map();
    // Read before m_stateMap is overwritten, as the conversion needs the old range and the new
    // one.
    const MapInterval from = m_stateMap.ParameterRange();
    const MapInterval to = map.ParameterRange();
    m_stateMap = map;
    const ExplorerState next = ExplorerStateForRange(m_state, from, to);
    if (next.r != m_state.r) {
        SetState(next);
    }
    // Needed even when r stays the same and SetState is skipped, because the notice was written
    // for the earlier map.
    m_notice.clear();
}

bool PageExplorer::Draw() {
    const ExplorerPanelRects rects = PageExplorerLayout(m_width, m_height);
    ExplorerRequest request = ExplorerRequestFor(m_state, rects, m_pixelRatio);
    request.map = m_map.Map();
    bool computed = true;
    try {
        m_frame = ComputeExplorerFrame(request);
    } catch (const std::bad_alloc&) {
        // The picture is still recorded below, with a null frame, so the bytes match the current
        // canvas size.
        m_frame.reset();
        computed = false;
    }
    const ExplorerFrame* frame = Frame();
    RecordingPainter painter(m_metrics);
    // StatusText looks at m_frame, so it is asked after the new frame is in place.
    PaintExplorerPanels(painter, rects, frame, ExplorerFrameTexts(frame, StatusText()));
    m_bytes = SerialiseDisplayList(painter.List());
    return computed && frame != nullptr;
}

std::string PageExplorer::StatusText() const {
    // After a move and before the next Draw, the frame belongs to another state, so the status is
    // written without it.
    const ExplorerFrame* frame = m_frame && m_frame->request.state == m_state ? &*m_frame : nullptr;
    const std::string text = ExplorerStatusText(m_state, frame);
    return m_notice.empty() ? text : m_notice + "   " + text;
}

std::string PageExplorer::ValuesText() const {
    return ExplorerValuesText(StatusText(), Frame());
}

// The size is sent as kept: a request for 5000 by 10 appears as 4096 by 64.
std::string PageExplorer::StateJson() const {
    return "{\"r\":" + Number(m_state.r) + ",\"x0\":" + Number(m_state.x0) +
           ",\"k\":" + FormatText("%d", m_state.k) + ",\"n\":" + FormatText("%d", m_state.n) +
           ",\"rText\":" + JsonQuote(ExplorerNumber(m_state.r)) +
           ",\"x0Text\":" + JsonQuote(ExplorerNumber(m_state.x0)) +
           ",\"caption\":" + JsonQuote(ExplorerCaption(m_state, m_map.Map())) +
           ",\"description\":" + JsonQuote(ExplorerDescription(m_state)) +
           ",\"status\":" + JsonQuote(StatusText()) +
           ",\"map\":" + FormatText("%d", static_cast<int>(m_map.Choice())) +
           ",\"logistic\":" + (m_map.IsLogistic() ? "true" : "false") +
           ",\"width\":" + FormatText("%d", m_width) + ",\"height\":" + FormatText("%d", m_height) +
           "}";
}

}  // namespace tarvel
