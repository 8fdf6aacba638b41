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
