// The engine's entry points for the page's worker: a small C interface, so
// the script calls plain functions and reads compact answers (JSON text for
// words, one RGBA buffer for a frame's pixels) without a binding library.
// Each text answer stays valid until the next call.
#include <emscripten/emscripten.h>

#include <string>

#include "help_text.h"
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

}  // extern "C"
