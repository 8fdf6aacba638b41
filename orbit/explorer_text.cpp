#include "explorer_text.h"

#include "orbit_text.h"
#include "text_format.h"

namespace tarvel {

std::string ExplorerNumber(double value) {
    return ShortestDecimal(value, [value](double read) { return read == value; }).text;
}

std::string ExplorerCaption(const ExplorerState& state) {
    return FormatText("Explorer: r = %s, x(0) = %s", ExplorerNumber(state.r),
                      ExplorerNumber(state.x0));
}

std::string ExplorerDescription(const ExplorerState& state) {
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

std::string ExplorerStatusText(const ExplorerState& state, const ExplorerFrame* frame) {
    std::string reading;
    if (!frame || !(frame->request.state == state)) {
        reading = "computing...";
    } else if (frame->escapeStep) {
        reading = FormatText("escapes [0, 1] at step %d", *frame->escapeStep);
    } else {
        reading = OrbitReadingText(frame->period, frame->lyapunov);
    }
    return FormatText("r = %s   x(0) = %s   k = %d   %s   N = %d", ExplorerNumber(state.r),
                      ExplorerNumber(state.x0), state.k, reading, state.n);
}

}  // namespace tarvel
