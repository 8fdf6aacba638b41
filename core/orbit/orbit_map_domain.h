#pragma once
// The whole range a view of a map's orbit diagram may cover.

#include "orbit_view.h"
#include "unimodal_map.h"

namespace tarvel {

// r from the low end of the map's range to its reach, x over its interval;
// the Ricker map's x up to its hump's height at the end of its reach, the
// highest it climbs there. The logistic map's is kOrbitDomain.
OrbitView OrbitMapDomain(const UnimodalMap& map);

}  // namespace tarvel
