/*
 * Formats the explorer's texts: caption, description, status line, labels and the list of values.
 * The functions keep no state of their own; the caller passes the state and, where a result is
 * shown, the frame, which may be null. In the caption, description and status line, r and x(0) go
 * through ExplorerNumber, so they read the same in each.
 */
#include "explorer_text.h"

#include "orbit_text.h"
#include "text_format.h"

namespace tarvel {

// A text is accepted only if it reads back as exactly this double: 0.3 needs one digit, but the
// sum 0.1 + 0.2 needs 17.
std::string ExplorerNumber(double value) {
    return ShortestDecimal(value, [value](double read) { return read == value; }).text;
}

std::string ExplorerCaption(const ExplorerState& state) {
    return FormatText("Explorer: r = %s, x(0) = %s", ExplorerNumber(state.r),
                      ExplorerNumber(state.x0));
}

std::string ExplorerCaption(const ExplorerState& state, const UnimodalMap& map) {
    if (map.Kind() == MapKind::Logistic) {
        return ExplorerCaption(state);
    }
    return FormatText("Explorer, %s map: r = %s, x(0) = %s", map.Name(), ExplorerNumber(state.r),
                      ExplorerNumber(state.x0));
}

std::string ExplorerDescription(const ExplorerState& state) {
    // Indexed by k itself, so entries 0 and 1 are fillers. The check below lets only 2 to 8
    // through; any other k reads "f".
    static const char* const kOrdinals[] = {"",    "",    "2nd", "3rd", "4th",
                                            "5th", "6th", "7th", "8th"};
    const std::string cobweb =
        state.k >= 2 && state.k <= 8 ? FormatText("the %s iterate of f", kOrdinals[state.k]) : "f";
    return FormatText(
        "Explorer, r = %s, x(0) = %s: cobweb of %s, time series of %d steps, "
        "invariant density%s",
        ExplorerNumber(state.r), ExplorerNumber(state.x0), cobweb, state.n,
        state.r == 4 ? " with its closed form" : "");
}

std::string ExplorerDensityNote(int escapeStep) {
    return FormatText("no density: the orbit leaves [0, 1] at step %d", escapeStep);
}

std::string ExplorerEscapeLabel(int escapeStep, double value) {
    return FormatText("x(%d) = %.4g", escapeStep, value);
}

std::string ExplorerRangeEnd(double value) {
    return FormatText("%.3g", value);
}

// Without a frame the text ends after the column heads. The index in the series is the n shown,
// starting at 0.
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
    // A frame counts only if it was computed for this very state; after a slider moves, an earlier
    // frame's reading would belong to other numbers. An escape is looked at before the period and
    // the exponent and replaces them.
    if (!frame || !(frame->request.state == state)) {
        reading = "computing...";
    } else if (frame->escapeStep) {
        reading = FormatText("escapes [0, 1] at step %d", *frame->escapeStep);
    } else {
        reading = OrbitReadingText(frame->period, frame->lyapunov, frame->lyapunovError);
    }
    return FormatText("r = %s   x(0) = %s   k = %d   %s   N = %d", ExplorerNumber(state.r),
                      ExplorerNumber(state.x0), state.k, reading, state.n);
}

}  // namespace tarvel
