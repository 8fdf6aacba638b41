#include "explorer_x_range.h"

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

}  // namespace tarvel
