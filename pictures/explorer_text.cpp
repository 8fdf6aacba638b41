/*
 * Words the explorer's state and results for captions, the status line, notes in the panels and a
 * table of values. The functions keep no state and build on each other: r, x(0) and the interval's
 * ends go through ExplorerNumber, which keeps them exact, while labels beside the plots are
 * rounded to a few digits. ExplorerEscapeFrom supplies the interval's wording to both the status
 * line and the density note.
 */
#include "explorer_text.h"

#include <cmath>

#include "orbit_text.h"
#include "text_format.h"

namespace tarvel {

// The test accepts a text only if it reads back as the same double, so 0.1 shows as 0.1 and not
// with seventeen digits.
std::string ExplorerNumber(double value) {
    return ShortestDecimal(value, [value](double read) { return read == value; }).text;
}

std::string ExplorerCaption(const ExplorerState& state) {
    return FormatText("Explorer: r = %s, x(0) = %s", ExplorerNumber(state.r),
                      ExplorerNumber(state.x0));
}

std::string ExplorerCaption(const ExplorerState& state, const UnimodalMap& map) {
    // The logistic map is the default and goes unnamed in the caption.
    if (map.Kind() == MapKind::Logistic) {
        return ExplorerCaption(state);
    }
    return FormatText("Explorer, %s map: r = %s, x(0) = %s", map.Name(), ExplorerNumber(state.r),
                      ExplorerNumber(state.x0));
}

std::string ExplorerDescription(const ExplorerState& state) {
    return ExplorerDescription(state, LogisticMap());
}

std::string ExplorerDescription(const ExplorerState& state, const UnimodalMap& map) {
    // This request is never computed; it only carries the state and map to HasClosedDensity.
    ExplorerRequest request;
    request.state = state;
    request.map = map;
    const bool closedForm = HasClosedDensity(request);
    // Indexed by k itself, so slots 0 and 1 are fillers that the guard below never reads. The
    // guard's upper bound is the last index: change both together.
    static const char* const kOrdinals[] = {"",    "",    "2nd", "3rd", "4th",
                                            "5th", "6th", "7th", "8th"};
    const std::string cobweb =
        state.k >= 2 && state.k <= 8 ? FormatText("the %s iterate of f", kOrdinals[state.k]) : "f";
    return FormatText(
        "Explorer, r = %s, x(0) = %s: cobweb of %s, time series of %d steps, "
        "invariant density%s",
        ExplorerNumber(state.r), ExplorerNumber(state.x0), cobweb, state.n,
        closedForm ? " with its closed form" : "");
}

std::string ExplorerEscapeFrom(const ExplorerFrame& frame) {
    // The interval can depend on r. If either end is not finite there are no numbers to print, and
    // the words returned still fit after "leaves" and "escapes".
    const MapInterval x = frame.request.map.XInterval(frame.request.state.r);
    if (!std::isfinite(x.low) || !std::isfinite(x.high)) {
        return "its interval";
    }
    return FormatText("[%s, %s]", ExplorerNumber(x.low), ExplorerNumber(x.high));
}

std::string ExplorerDensityNote(int escapeStep, const std::string& escapeFrom) {
    return FormatText("no density: the orbit leaves %s at step %d", escapeFrom, escapeStep);
}

// Four significant digits: 1.23456 at step 7 reads "x(7) = 1.235".
std::string ExplorerEscapeLabel(int escapeStep, double value) {
    return FormatText("x(%d) = %.4g", escapeStep, value);
}

std::string ExplorerRangeEnd(double value) {
    return FormatText("%.3g", value);
}

// Without a frame the text still holds the status and the column header, with no rows under it.
std::string ExplorerValuesText(const std::string& status, const ExplorerFrame* frame) {
    std::string text = status + "\nn\tx(n)\n";
    if (frame) {
        for (std::size_t n = 0; n < frame->series.size(); ++n) {
            text += FormatText("%d\t%.15g\n", static_cast<int>(n), frame->series[n]);
        }
    }
    return text;
}

std::string ExplorerStatusText(const ExplorerState& state, const ExplorerFrame* frame) {
    std::string reading;
    // A frame computed for another state counts as no frame, so its reading never appears beside
    // the new r and x(0). The null test must come first, as it guards the comparison.
    if (!frame || !(frame->request.state == state)) {
        reading = "computing...";
    } else if (frame->escapeStep) {
        reading =
            FormatText("escapes %s at step %d", ExplorerEscapeFrom(*frame), *frame->escapeStep);
    } else {
        reading = OrbitReadingText(frame->period, frame->lyapunov, frame->lyapunovError);
    }
    return FormatText("r = %s   x(0) = %s   k = %d   %s   N = %d", ExplorerNumber(state.r),
                      ExplorerNumber(state.x0), state.k, reading, state.n);
}

}  // namespace tarvel
