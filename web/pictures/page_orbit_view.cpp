/*
 * Turns the user's actions into a view of the orbit diagram and that view into display-list bytes
 * and JSON. An action changes the navigator, the shared map or a setting; ApplyView then fits the
 * layout to the new view. Nothing is computed until a picture is asked for: Frame calls
 * EnsureDiagram, which compares the current request with the one last drawn and computes only when
 * they differ. Info and StatusText never compute, so until the next painting they describe the
 * diagram drawn last.
 */
#include "page_orbit_view.h"

#include <algorithm>
#include <new>

#include "cascade.h"
#include "cascade_table.h"
#include "json_text.h"
#include "map_cascade.h"
#include "map_cascade_text.h"
#include "orbit_diagram_picture.h"
#include "orbit_diagram_pixels.h"
#include "orbit_diagram_style.h"
#include "orbit_map_domain.h"
#include "orbit_text.h"
#include "page_text_metrics.h"
#include "paint_serial.h"
#include "recording_painter.h"

namespace tarvel {

namespace {

// At least one pixel, so a picture smaller than its margins still has a diagram: a remainder of
// -40 becomes 1.
int Pixels(int pixels) {
    return std::clamp(pixels, 1, kOrbitMaxPixels);
}

// The left and top edges belong to the rectangle, the right and bottom ones do not: x = 5 with
// width 10 covers 5 to 14.
bool Inside(const PixelRect& r, PagePoint p) {
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

// Every cell is written as a string, numbers too, so the page shows exactly the digits the table
// chose. No cells give [].
std::string JsonRow(const std::vector<std::string>& cells) {
    std::string row = "[";
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) {
            row += ',';
        }
        row += JsonQuote(cells[i]);
    }
    return row + "]";
}

std::string JsonRows(const std::vector<std::vector<std::string>>& rows) {
    std::string text = "[";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) {
            text += ',';
        }
        text += JsonRow(rows[i]);
    }
    return text + "]";
}

// Used both to fit the left margin and to record the pictures, so labels are laid out with the
// widths they are painted with.
const PageTextMetrics kMetrics;

// A double as JSON that reads back as the same double.
std::string JsonNumber(double value) {
    return ShortestDecimal(value, [value](double read) { return read == value; }).text;
}

}  // namespace

// A map chosen before this view existed brings no notification, so its domain is set here by hand.
// ApplyView then gives the navigator its first size.
PageOrbitView::PageOrbitView() {
    // The map is shared with the explorer, which may change it too.
    m_subscription = m_map.Subscribe([this] { OnMapChanged(); });
    if (!m_map.IsLogistic()) {
        m_navigator.SetDomain(OrbitMapDomain(m_map.Map()));
    }
    ApplyView();
}

// The callback holds this object's address and the map is shared, so the subscription must end
// with the view.
PageOrbitView::~PageOrbitView() {
    m_map.Unsubscribe(m_subscription);
}

// Runs for changes made here and by the explorer alike. A domain of nullopt stands for the
// logistic map. Marks turned off here stay off when the logistic map comes back, until they are
// toggled.
void PageOrbitView::OnMapChanged() {
    m_notice.clear();
    m_navigator.SetDomain(
        m_map.IsLogistic() ? std::nullopt : std::optional<OrbitView>(OrbitMapDomain(m_map.Map())));
    // The cascade's marks are the logistic map's.
    if (!m_map.IsLogistic()) {
        m_cascadeMarks = false;
    }
    ApplyView();
}

// Does not depend on the left margin, which lets FitLeftMargin use it while that margin is still
// being worked out.
int PageOrbitView::DiagramHeight() const {
    return Pixels(m_height - orbit_style::kTopMargin - orbit_style::kStripGap -
                  orbit_style::kStripHeight - orbit_style::kTickLabelHeight -
                  orbit_style::kStatusHeight);
}

PixelRect PageOrbitView::Area() const {
    return {m_diagramLeft, orbit_style::kTopMargin,
            Pixels(m_width - m_diagramLeft - orbit_style::kRightMargin), DiagramHeight()};
}

PixelRect PageOrbitView::Strip() const {
    const PixelRect area = Area();
    return {area.x, area.y + area.height + orbit_style::kStripGap, area.width,
            orbit_style::kStripHeight};
}

// Starts again from the standard margin each time, so a margin widened deep in a zoom narrows
// again on the way out.
void PageOrbitView::FitLeftMargin() {
    // Long x labels (deep in a zoom) widen the margin, as on the desktop.
    m_diagramLeft = orbit_style::kLeftMargin;
    for (const OrbitTick& tick :
         orbit_style::XTicks(View(), DiagramHeight(), kMetrics.TextHeight())) {
        m_diagramLeft =
            std::max(m_diagramLeft, kMetrics.TextWidth(tick.label) + orbit_style::kTickLength +
                                        2 * orbit_style::kLabelGap + 2);
    }
}

// The margin comes first because Area() is measured from it, and the navigator must get the final
// size. The result tells only whether the resizing itself moved the view, so the view before is
// kept as a copy.
bool PageOrbitView::ApplyView() {
    const OrbitView before = View();
    FitLeftMargin();
    const PixelRect area = Area();
    m_navigator.Resize(area.width, area.height);
    return !(View() == before);
}

bool PageOrbitView::Resize(int width, int height) {
    m_width = std::clamp(width, 1, kOrbitMaxPixels);
    m_height = std::clamp(height, 1, kOrbitMaxPixels);
    m_navigator.ClearZoomLimit();
    return ApplyView();
}

// The area is read before the zoom: the points were picked in the old layout, and ApplyView may
// move the left edge. With the area at x = 60, a point at 100 is the diagram's column 40. The
// answer is the navigator's, not ApplyView's.
bool PageOrbitView::ZoomToRectangle(PagePoint from, PagePoint to) {
    m_notice.clear();
    const PixelRect area = Area();
    const bool changed =
        m_navigator.ZoomToRectangle(from.x - area.x, from.y - area.y, to.x - area.x, to.y - area.y);
    ApplyView();
    return changed;
}

// Only the horizontal position is passed on; the pointer's height has no effect.
bool PageOrbitView::WheelZoom(PagePoint at, double notches) {
    m_notice.clear();
    const bool changed = m_navigator.WheelZoom(at.x - Area().x, notches);
    ApplyView();
    return changed;
}

bool PageOrbitView::Pan(int rSteps, int xSteps) {
    m_notice.clear();
    const bool changed = m_navigator.Pan(rSteps, xSteps);
    ApplyView();
    return changed;
}

bool PageOrbitView::Back() {
    m_notice.clear();
    const bool changed = m_navigator.Back();
    ApplyView();
    return changed;
}

bool PageOrbitView::Home() {
    m_notice.clear();
    const bool changed = m_navigator.Home();
    ApplyView();
    return changed;
}

// Halving the limit before doubling keeps the product in range: 1000 gives 2000, and 256000 is cut
// to 128000 and doubled back to 256000. The view stays as it is; the changed request makes the
// next painting compute again.
void PageOrbitView::MoreIterations() {
    m_navigator.EndRun();
    m_navigator.ClearZoomLimit();
    m_transient = m_plotted =
        std::clamp(std::min(m_plotted, kMaxIterations / 2) * 2, kMinIterations, kMaxIterations);
}

// Stops at the lower limit: 250 gives 125, then 62 is raised to 125. As 125 doubled eleven times
// is 256000, the steps down and up retrace the same values.
void PageOrbitView::FewerIterations() {
    m_navigator.EndRun();
    m_navigator.ClearZoomLimit();
    m_transient = m_plotted = std::clamp(m_plotted / 2, kMinIterations, kMaxIterations);
}

// The view itself is brought up to date by OnMapChanged, through the subscription.
void PageOrbitView::StepMap(int steps) {
    m_map.Step(steps);
}

std::string PageOrbitView::ChooseMap(MapChoice choice, const std::string& text) {
    m_notice.clear();
    std::string message;
    // Text is passed on even when that map is already shown, so a new exponent or formula can
    // replace the old one. Without text, choosing the map already shown does nothing.
    if (choice == MapChoice::Power && !text.empty()) {
        message = m_map.SetPowerExponent(text);
    } else if (choice == MapChoice::Formula && !text.empty()) {
        message = m_map.SetFormula(text);
    } else if (choice != m_map.Choice()) {
        m_map.Choose(choice);
    }
    return message;
}

// The two act differently: x0 is part of the request, so a new one means a new diagram, while r
// only moves a marker.
void PageOrbitView::SetDialogRun(double r, double x0) {
    m_markerR = r;
    m_x0 = x0;
}

// A point outside the columns is turned away first, so it leaves both the notice and the marker
// alone.
std::optional<double> PageOrbitView::Click(PagePoint at) {
    const int column = ReadoutColumnAt(at);
    if (column < 0) {
        return std::nullopt;
    }
    if (!m_map.IsLogistic()) {
        // The dialog runs the logistic map: another map's r means nothing there.
        m_notice = CurrentMapBlocksDialogText(m_map.Map());
        return std::nullopt;
    }
    // The same decimal the status line reads out for this column, so the dialog gets the r the
    // user saw.
    m_markerR = OrbitColumnDecimal(View(), Area().width, column).value;
    return m_markerR;
}

// Gives 0 to width - 1, or -1 in the margins and in the gap between diagram and strip.
int PageOrbitView::ReadoutColumnAt(PagePoint at) const {
    const PixelRect area = Area();
    const PixelRect strip = Strip();
    const bool inColumns = at.x >= area.x && at.x < area.x + area.width;
    if (!inColumns || !(Inside(area, at) || Inside(strip, at))) {
        return -1;
    }
    return at.x - area.x;
}

std::optional<double> PageOrbitView::ColumnR(PagePoint at) const {
    const int column = ReadoutColumnAt(at);
    if (column < 0) {
        return std::nullopt;
    }
    return OrbitColumnDecimal(View(), Area().width, column).value;
}

// Holds what decides whether a drawn diagram is still good. Markers, notice and cascade marks are
// left out, so changing them repaints without computing; so is the thread count.
OrbitRequest PageOrbitView::CurrentRequest() const {
    const PixelRect area = Area();
    OrbitRequest request;
    request.view = View();
    request.width = area.width;
    request.height = area.height;
    request.x0 = m_x0;
    request.transient = m_transient;
    request.plotted = m_plotted;
    request.map = m_map.Map();
    return request;
}

// True means there is a diagram to paint, not that it is the current one: when the request is
// invalid or nothing can be computed, the last one stays.
bool PageOrbitView::EnsureDiagram() {
    const OrbitRequest request = CurrentRequest();
    if (m_drawn && m_drawn->request == request) {
        return true;
    }
    if (!IsValidOrbitRequest(request)) {
        return m_drawn.has_value();
    }
    try {
        std::optional<OrbitDiagram> diagram = ComputeOrbitDiagram(request, {}, m_threads);
        if (diagram) {
            m_density = OrbitDensityPixels(*diagram);
            m_strip =
                OrbitLyapunovPixels(diagram->lyapunov, orbit_style::kStripHeight, diagram->escape);
            m_drawn = std::move(diagram);
        }
        m_outOfMemory = false;
    } catch (const std::bad_alloc&) {
        // Shown in the status line. The request still differs from the drawn one, so the next
        // painting tries again.
        m_outOfMemory = true;
    }
    return m_drawn.has_value();
}

std::string PageOrbitView::StatusText(std::optional<PagePoint> mouse) const {
    // The counts and x0 label the picture on show, which may be older than the current settings.
    const OrbitRequest labelled = m_drawn ? m_drawn->request : CurrentRequest();
    OrbitStatus status;
    status.transient = labelled.transient;
    status.plotted = labelled.plotted;
    status.outOfMemory = m_outOfMemory;
    status.zoomLimit = m_navigator.ZoomLimit();
    const double x0 = labelled.x0;
    status.x0 = ShortestDecimal(x0, [x0](double read) { return read == x0; }).text;
    const PixelRect area = Area();
    const int column = mouse ? ReadoutColumnAt(*mouse) : -1;
    if (column >= 0) {
        status.r = OrbitColumnDecimal(View(), area.width, column);
        // The strip has columns of r but no scale of x, so x is given over the diagram only.
        if (Inside(area, *mouse)) {
            status.x = OrbitRowDecimal(View(), area.height, mouse->y - area.y);
        }
        // The column is counted in the current area, so it may index the drawn arrays only when
        // they were computed for this very request.
        if (m_drawn && m_drawn->request == CurrentRequest()) {
            const auto at = static_cast<std::size_t>(column);
            status.period = m_drawn->period[at];
            status.lyapunov = m_drawn->lyapunov[at];
            status.lyapunovError = m_drawn->lyapunovError[at];
            status.escape = m_drawn->escape[at];
        }
    }
    status.notice = m_notice;
    if (!m_map.IsLogistic()) {
        status.escapeFrom = "its interval";
    }
    return OrbitStatusText(status);
}

OrbitDiagramFrame PageOrbitView::Frame(std::optional<PagePoint> mouse,
                                       std::optional<PagePoint> dragFrom) {
    // Must come first: the frame and its status line read the diagram and the memory flag that
    // this call may change.
    EnsureDiagram();
    OrbitDiagramFrame frame;
    frame.width = m_width;
    frame.height = m_height;
    frame.area = Area();
    frame.strip = Strip();
    frame.status = {0, m_height - orbit_style::kStatusHeight, m_width, orbit_style::kStatusHeight};
    frame.view = View();
    frame.deviceWidth = frame.area.width;
    frame.deviceHeight = frame.area.height;
    if (m_drawn) {
        frame.drawn = m_drawn->request;
        frame.density = m_density.View();
        frame.lyapunov = m_strip.View();
    }
    frame.markerR = m_markerR;
    frame.explorerR = m_explorerR;
    frame.cascadeMarks = m_cascadeMarks ? &WidestCascade() : nullptr;
    if (dragFrom && mouse) {
        // The band between the drag's start and the mouse, cut to the diagram.
        const PixelRect& area = frame.area;
        const int left = std::max(std::min(dragFrom->x, mouse->x), area.x);
        const int top = std::max(std::min(dragFrom->y, mouse->y), area.y);
        const int right = std::min(std::max(dragFrom->x, mouse->x), area.x + area.width - 1);
        const int bottom = std::min(std::max(dragFrom->y, mouse->y), area.y + area.height - 1);
        // Both corners beyond the same edge leave nothing: with the area starting at 60 and both
        // points at 20, left is 60 and right is 20.
        if (right >= left && bottom >= top) {
            // Both ends are included, hence the + 1: columns 10 to 14 make a width of 5.
            frame.band = PixelRect{left, top, right - left + 1, bottom - top + 1};
        }
    }
    frame.line = StatusText(mouse);
    return frame;
}

// Both parts come from one frame, so they show the same state. They are recorded separately so
// that PaintChange can compare the body alone.
PageOrbitView::PictureParts PageOrbitView::PaintParts(std::optional<PagePoint> mouse,
                                                      std::optional<PagePoint> dragFrom) {
    const OrbitDiagramFrame frame = Frame(mouse, dragFrom);
    RecordingPainter body(kMetrics);
    PaintOrbitDiagramBody(body, frame);
    RecordingPainter statusLine(kMetrics);
    PaintOrbitStatusLine(statusLine, frame);
    return {SerialiseDisplayList(body.List()), SerialiseDisplayList(statusLine.List())};
}

// The bytes of a list are its calls in order, with no header: the body's and
// the status line's, one after the other, are the bytes of the whole picture.
std::vector<std::uint8_t> PageOrbitView::Paint(std::optional<PagePoint> mouse,
                                               std::optional<PagePoint> dragFrom) {
    // Leaves m_paintedBody untouched, so a call here does not disturb what PaintChange believes is
    // on its canvas.
    PictureParts parts = PaintParts(mouse, dragFrom);
    parts.body.insert(parts.body.end(), parts.statusLine.begin(), parts.statusLine.end());
    // A member is not moved out by a plain return; without std::move the bytes would be copied.
    return std::move(parts.body);
}

PageOrbitPicture PageOrbitView::PaintChange(std::optional<PagePoint> mouse,
                                            std::optional<PagePoint> dragFrom, bool whole) {
    PictureParts parts = PaintParts(mouse, dragFrom);
    PageOrbitPicture picture;
    // Taken before the status line's bytes are moved away.
    picture.statusLineSize = parts.statusLine.size();
    // An empty m_paintedBody means nothing was given yet, so the first call always sends the whole
    // picture.
    picture.statusLineOnly = !whole && !m_paintedBody.empty() && parts.body == m_paintedBody;
    if (picture.statusLineOnly) {
        picture.bytes = std::move(parts.statusLine);
        return picture;
    }
    picture.bytes.reserve(parts.body.size() + parts.statusLine.size());
    picture.bytes.insert(picture.bytes.end(), parts.body.begin(), parts.body.end());
    picture.bytes.insert(picture.bytes.end(), parts.statusLine.begin(), parts.statusLine.end());
    // Moved only after its bytes were copied into the picture; in the short case above the stored
    // body is already equal.
    m_paintedBody = std::move(parts.body);
    return picture;
}

// The description uses the drawn diagram's counts, but "transient" and "plotted" are the current
// settings: after a doubling from 1000 and before the next painting, it still speaks of 1000 while
// the fields say 2000.
std::string PageOrbitView::Info(std::optional<PagePoint> mouse) const {
    const PixelRect area = Area();
    const OrbitRequest labelled = m_drawn ? m_drawn->request : CurrentRequest();
    return "{\"caption\":" + JsonQuote(OrbitCaption(View(), area.width, m_map.Map())) +
           ",\"description\":" +
           JsonQuote(OrbitDescription(View(), area.width, area.height, labelled.transient,
                                      labelled.plotted)) +
           ",\"status\":" + JsonQuote(StatusText(mouse)) +
           ",\"transient\":" + std::to_string(m_transient) +
           ",\"plotted\":" + std::to_string(m_plotted) +
           ",\"map\":" + std::to_string(static_cast<int>(m_map.Choice())) +
           ",\"canGoBack\":" + (m_navigator.CanGoBack() ? "true" : "false") +
           ",\"cascadeMarks\":" + (m_cascadeMarks ? "true" : "false") +
           ",\"view\":{\"rMin\":" + JsonNumber(View().rMin) +
           ",\"rMax\":" + JsonNumber(View().rMax) + ",\"xMin\":" + JsonNumber(View().xMin) +
           ",\"xMax\":" + JsonNumber(View().xMax) + "},\"area\":[" + std::to_string(area.x) + "," +
           std::to_string(area.y) + "," + std::to_string(area.width) + "," +
           std::to_string(area.height) + "]}";
}

std::string PageOrbitView::CascadeTable() const {
    const UnimodalMap& map = m_map.Map();
    const CascadeArithmetic arithmetic = WidestCascadeArithmetic();
    // The parenthesis is left open on purpose; the logistic note closes it after adding its
    // remark.
    const std::string arithmeticText = std::string("Computed in ") + arithmetic.name + " (" +
                                       std::to_string(arithmetic.bits) + " bits";
    std::string title;
    std::string about;
    // Qualified because inside this method the bare name means the method, not the type.
    tarvel::CascadeTable table;
    if (m_map.IsLogistic()) {
        title = "Period-doubling cascade";
        table = MakeCascadeTable(WidestCascade());
        about = arithmeticText +
                "; the browser's long double is done in software, too slow for the search); "
                "each value shows only its right digits. "
                "R\u2099: x = 1/2 lies on the cycle of period 2\u207f. r\u2099: the cycle of "
                "period 2\u207f\u207b\u00b9 has multiplier \u22121, and period 2\u207f is born.";
    } else {
        // Measured in double, the widest arithmetic the browser does in
        // hardware; held as long double for the table (exact).
        const MapCascade<double> measured = MeasureMapCascade<double>(map, kMapCascadeLevels);
        table = MapCascadeTable(map, WidenedCascade(measured.cascade));
        title = MapCascadeTitle(map);
        const std::string end = CascadeEndText(map, measured.end);
        // The space goes with the end text, so an empty one leaves no leading blank.
        about = (end.empty() ? std::string() : end + " ") +
                "Computed in double (53 bits: the browser's long double is done in software); "
                "each value shows only its right digits. R\u2099: the top of the hump lies on "
                "the cycle of period 2\u207f.";
    }
    return "{\"title\":" + JsonQuote(title) + ",\"about\":" + JsonQuote(about) +
           ",\"levelHeader\":" + JsonRow(table.levelHeader) +
           ",\"levels\":" + JsonRows(table.levels) +
           ",\"limitHeader\":" + JsonRow(table.limitHeader) +
           ",\"limits\":" + JsonRows(table.limits) + "}";
}

}  // namespace tarvel
