#include "orbit_map_domain.h"

#include <algorithm>

namespace tarvel {

OrbitView OrbitMapDomain(const UnimodalMap& map) {
    const double reach = map.ParameterReach();
    const MapInterval x = map.XInterval(reach);
    OrbitView domain{map.ParameterRange().low, reach, x.low, x.high};
    if (map.Kind() == MapKind::Ricker) {
        // Below r = 1 the hump stands higher, but orbits from [0, 1] stay
        // below 1 there.
        domain.xMax = std::max(1.0, x.high);
    }
    return domain;
}

}  // namespace tarvel
