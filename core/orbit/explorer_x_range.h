#pragma once
// The x range the explorer's panels show for a map at r: the cobweb's axes,
// the series' height and the density's bins span it.

#include "unimodal_map.h"

namespace tarvel {

// The map's interval at r: [0, 1] for all but the Ricker map, whose orbits
// climb to its hump's height e^(r - 1) / r for r > 1; at r <= 1 the hump
// stands higher still, but orbits from [0, 1] stay in [0, 1]. A typed
// formula's interval where it is finite and not empty, [0, 1] otherwise.
MapInterval ExplorerXRange(const UnimodalMap& map, double r);

}  // namespace tarvel
