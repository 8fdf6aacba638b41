// The engine's entry points for the page's worker: a small C interface, so
// the script calls plain functions and reads compact answers (JSON text for
// words, one RGBA buffer for a frame's pixels) without a binding library.
// Each text answer stays valid until the next call.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "help_text.h"
#include "json_text.h"
#include "page_explorer.h"
#include "page_keys_help.h"
#include "page_orbit.h"
#include "page_orbit_view.h"
#include "page_session.h"

namespace {

tarvel::PageSession& Session() {
    static tarvel::PageSession session;
    return session;
}

tarvel::PageOrbit& Orbit() {
    static tarvel::PageOrbit orbit;
    return orbit;
}

const char* Answer(std::string text) {
    static std::string answer;
    answer = std::move(text);
    return answer.c_str();
}

// ---- the orbit diagram's picture ----
tarvel::PageOrbitView& OrbitView() {
    static tarvel::PageOrbitView view;
#ifndef __EMSCRIPTEN_PTHREADS__
    view.SetThreads(1);  // the build without threads computes in the worker alone
#endif
    return view;
}

tarvel::PageOrbitPicture& OrbitPicture() {
    static tarvel::PageOrbitPicture picture;
    return picture;
}

// A number from the page as an int: NaN as 0, the rest saturated.
int Saturated(double value) {
    if (!(value == value)) {
        return 0;
    }
    return static_cast<int>(std::clamp(value, -1e9, 1e9));
}

std::optional<tarvel::PagePoint> PointIf(int has, int x, int y) {
    return has ? std::optional<tarvel::PagePoint>(tarvel::PagePoint{x, y}) : std::nullopt;
}
// ---- end of the orbit diagram's picture ----
// ---- the explorer ------------------------------------------------------------
tarvel::PageExplorer& Explorer() {
    static tarvel::PageExplorer explorer(tarvel::SharedCurrentMap());
    return explorer;
}
// ------------------------------------------------------------------------------

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* tarvel_initial_form() {
    return Answer(Session().InitialForm());
}

EMSCRIPTEN_KEEPALIVE const char* tarvel_read_form(const char* r, const char* x0, const char* step,
                                                  int multipleRuns, int slowMotion) {
    tarvel::FormText form{r ? r : "", x0 ? x0 : "", step ? step : "", multipleRuns != 0,
                          slowMotion != 0};
    return Answer(Session().ReadForm(form));
}

EMSCRIPTEN_KEEPALIVE const char* tarvel_start_run(int format, int screenWidth) {
    return Answer(Session().StartRun(format, screenWidth));
}

// The frame after the run's first `callCount` calls: width * height RGBA
// pixels, or null before any run.
EMSCRIPTEN_KEEPALIVE const void* tarvel_raster(int callCount) {
    const tarvel::RasterSurface* raster = Session().Raster(callCount);
    return raster ? raster->Pixels().data() : nullptr;
}

EMSCRIPTEN_KEEPALIVE const char* tarvel_readout(int column) {
    return Answer(Session().Readout(column));
}

EMSCRIPTEN_KEEPALIVE const char* tarvel_points_file() {
    return Answer(Session().PointsFile());
}

EMSCRIPTEN_KEEPALIVE const char* tarvel_values_text() {
    return Answer(Session().ValuesText());
}

// The orbit diagram of a view at width x height pixels; 1 when computed, 0
// for a request the engine refuses. Its arrays follow.
EMSCRIPTEN_KEEPALIVE int tarvel_orbit(double rMin, double rMax, double xMin, double xMax, int width,
                                      int height, double x0, int transient, int plotted,
                                      int threads) {
    const tarvel::OrbitRequest request{
        {rMin, rMax, xMin, xMax}, width, height, x0, transient, plotted};
    return Orbit().Compute(request, threads) ? 1 : 0;
}

// counts[column * height + row], row 0 at the top.
EMSCRIPTEN_KEEPALIVE const void* tarvel_orbit_counts() {
    return Orbit().Counts();
}

EMSCRIPTEN_KEEPALIVE const void* tarvel_orbit_lyapunov() {
    return Orbit().Lyapunov();
}

EMSCRIPTEN_KEEPALIVE const void* tarvel_orbit_period() {
    return Orbit().Period();
}

EMSCRIPTEN_KEEPALIVE const char* tarvel_help_text() {
    return tarvel::kHelpText;
}

// ---- the orbit diagram's picture -------------------------------------------
// The page's actions on the diagram, by number: 1 zoom to the rectangle a, b
// to c, d; 2 wheel at a, b by c notches; 3 pan by a, b steps; 4 back; 5 home;
// 6 more and 7 fewer iterations; 8 the cascade's marks; 9 the map a steps on;
// 10 the dialog's run of r = a from x(0) = b; 11 the picture's size a x b;
// 12 the explorer's r = a (NaN: the explorer is closed).
// Returns 1 when the view changed.
EMSCRIPTEN_KEEPALIVE int tarvel_orbit_view_act(int action, double a, double b, double c, double d) {
    tarvel::PageOrbitView& view = OrbitView();
    const auto point = [](double x, double y) {
        return tarvel::PagePoint{Saturated(x), Saturated(y)};
    };
    switch (action) {
        case 1:
            return view.ZoomToRectangle(point(a, b), point(c, d)) ? 1 : 0;
        case 2:
            return view.WheelZoom(point(a, b), std::isfinite(c) ? c : 0) ? 1 : 0;
        case 3:
            return view.Pan(Saturated(a), Saturated(b)) ? 1 : 0;
        case 4:
            return view.Back() ? 1 : 0;
        case 5:
            return view.Home() ? 1 : 0;
        case 6:
            view.MoreIterations();
            return 0;
        case 7:
            view.FewerIterations();
            return 0;
        case 8:
            view.ToggleCascadeMarks();
            return 0;
        case 9:
            view.StepMap(Saturated(a));
            return 1;
        case 10:
            view.SetDialogRun(a, b);
            return 0;
        case 11:
            return view.Resize(Saturated(a), Saturated(b)) ? 1 : 0;
        case 12:
            view.SetExplorerR(std::isfinite(a) ? std::optional<double>(a) : std::nullopt);
            return 0;
        default:
            return 0;
    }
}

// The map chooser: a choice (0 Logistic ... 5 Formula) and its typed z or
// formula; the message of a wrong one, else empty.
EMSCRIPTEN_KEEPALIVE const char* tarvel_orbit_view_choose_map(int choice, const char* text) {
    if (choice < 0 || choice >= tarvel::kMapChoiceCount) {
        return Answer("");
    }
    return Answer(OrbitView().ChooseMap(static_cast<tarvel::MapChoice>(choice), text ? text : ""));
}

// The picture now as display-list bytes (its size by tarvel_orbit_view_size),
// with the mouse at x, y when `hasMouse` and a drag from dragX, dragY: only
// its status line when that is all that changed on the canvas since the last
// picture, unless `whole` (PageOrbitView::PaintChange).
EMSCRIPTEN_KEEPALIVE const void* tarvel_orbit_view_paint(int hasMouse, int x, int y, int hasDrag,
                                                         int dragX, int dragY, int whole) {
    OrbitPicture() = OrbitView().PaintChange(PointIf(hasMouse, x, y),
                                             PointIf(hasDrag, dragX, dragY), whole != 0);
    return OrbitPicture().bytes.data();
}

EMSCRIPTEN_KEEPALIVE int tarvel_orbit_view_size() {
    return static_cast<int>(OrbitPicture().bytes.size());
}

// The last picture's status line: its size at the end of the bytes, and
// whether the bytes are that line alone.
EMSCRIPTEN_KEEPALIVE int tarvel_orbit_view_status_size() {
    return static_cast<int>(OrbitPicture().statusLineSize);
}

EMSCRIPTEN_KEEPALIVE int tarvel_orbit_view_status_only() {
    return OrbitPicture().statusLineOnly ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* tarvel_orbit_view_info(int hasMouse, int x, int y) {
    return Answer(OrbitView().Info(PointIf(hasMouse, x, y)));
}

// The r of the column under x, y, or NaN.
EMSCRIPTEN_KEEPALIVE double tarvel_orbit_view_column_r(int x, int y) {
    return OrbitView().ColumnR({x, y}).value_or(std::nan(""));
}

// A click at x, y: the r for the dialog's box, or NaN (PageOrbitView::Click).
EMSCRIPTEN_KEEPALIVE double tarvel_orbit_view_click(int x, int y) {
    return OrbitView().Click({x, y}).value_or(std::nan(""));
}

EMSCRIPTEN_KEEPALIVE const char* tarvel_orbit_view_cascade() {
    return Answer(OrbitView().CascadeTable());
}
// ---- end of the orbit diagram's picture -------------------------------------
// ---- the explorer ------------------------------------------------------------
// A move of the explorer (PageExplorer::Act names them); its state as JSON, or
// {"error": ...} for an unknown verb.
EMSCRIPTEN_KEEPALIVE const char* tarvel_explorer_act(const char* verb, double a, double b) {
    if (!Explorer().Act(verb ? verb : "", a, b)) {
        return Answer("{\"error\":\"unknown move\"}");
    }
    return Answer(Explorer().StateJson());
}

EMSCRIPTEN_KEEPALIVE const char* tarvel_explorer_home(const char* r, const char* x0) {
    Explorer().Home(r ? r : "", x0 ? x0 : "");
    return Answer(Explorer().StateJson());
}

// {"r": ..., "x0": ...}: the texts for the form's boxes; {} when the map
// blocks it (the state's status line says why).
EMSCRIPTEN_KEEPALIVE const char* tarvel_explorer_enter() {
    const auto boxes = Explorer().Enter();
    return Answer(boxes ? "{\"r\":" + tarvel::JsonQuote(boxes->r) +
                              ",\"x0\":" + tarvel::JsonQuote(boxes->x0) + "}"
                        : std::string("{}"));
}

EMSCRIPTEN_KEEPALIVE const char* tarvel_explorer_state() {
    return Answer(Explorer().StateJson());
}

// Computes and records the state's picture; 1 when its frame was computed.
EMSCRIPTEN_KEEPALIVE int tarvel_explorer_draw() {
    return Explorer().Draw() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const void* tarvel_explorer_picture() {
    return Explorer().PictureBytes().data();
}

EMSCRIPTEN_KEEPALIVE int tarvel_explorer_picture_size() {
    return static_cast<int>(Explorer().PictureBytes().size());
}

// x(0) ... x(N) of the drawn frame, as doubles.
EMSCRIPTEN_KEEPALIVE const void* tarvel_explorer_series() {
    const tarvel::ExplorerFrame* frame = Explorer().Frame();
    return frame ? frame->series.data() : nullptr;
}

EMSCRIPTEN_KEEPALIVE int tarvel_explorer_series_size() {
    const tarvel::ExplorerFrame* frame = Explorer().Frame();
    return frame ? static_cast<int>(frame->series.size()) : 0;
}

EMSCRIPTEN_KEEPALIVE const char* tarvel_explorer_values() {
    return Answer(Explorer().ValuesText());
}

EMSCRIPTEN_KEEPALIVE const char* tarvel_keys_help() {
    return Answer(tarvel::KeysHelpJson());
}
// ------------------------------------------------------------------------------

}  // extern "C"
