// The engine's entry points for the page's worker: a small C interface, so
// the script calls plain functions and reads compact answers (JSON text for
// words, one RGBA buffer for a frame's pixels) without a binding library.
// Each text answer stays valid until the next call.
#include <emscripten/emscripten.h>

#include <string>

#include "help_text.h"
#include "json_text.h"
#include "page_explorer.h"
#include "page_keys_help.h"
#include "page_orbit.h"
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
