/*
 * Chooses the x interval the panels span, with [0, 1] in place of a map interval that is not
 * finite or has no width, and carries r proportionally between parameter ranges.
 */
#include "explorer_x_range.h"

#include <algorithm>
#include <cmath>

namespace tarvel {

MapInterval ExplorerXRange(const UnimodalMap& map, double r) {
    constexpr MapInterval kUnit{0, 1};
    if (map.Kind() == MapKind::Ricker && !(r > 1)) {
        return kUnit;
    }
    const MapInterval x = map.XInterval(r);
    if (!std::isfinite(x.low) || !std::isfinite(x.high) || !(x.high > x.low)) {
        return kUnit;
    }
    return x;
}

ExplorerState ExplorerStateForRange(const ExplorerState& state, MapInterval from, MapInterval to) {
    // An empty `from` gives no proportion and would divide by zero, so r then stays put even
    // outside `to`.
    if ((state.r >= to.low && state.r <= to.high) || !(from.high > from.low)) {
        return state;
    }
    const double share = std::clamp((state.r - from.low) / (from.high - from.low), 0.0, 1.0);
    return WithR(state, to.low + share * (to.high - to.low));
}

}  // namespace tarvel
