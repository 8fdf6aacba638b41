#pragma once
// The explorer's ranges for a map: the x range its panels show at r (the
// cobweb's axes, the series' height and the density's bins span it), and
// where r goes when the map changes.

#include "explorer_state.h"
#include "unimodal_map.h"

namespace tarvel {

// The map's interval at r: [0, 1] for all but the Ricker map, whose orbits
// climb to its hump's height e^(r - 1) / r for r > 1; at r <= 1 the hump
// stands higher still, but orbits from [0, 1] stay in [0, 1]. A typed
// formula's interval where it is finite and not empty, [0, 1] otherwise.
MapInterval ExplorerXRange(const UnimodalMap& map, double r);

// The state after the map's r range changes from `from` to `to`: an r outside
// the new range goes to the same place in it, so that chaos stays chaos (the
// logistic map's 3.8 becomes the sine map's 0.95); an r inside stays.
ExplorerState ExplorerStateForRange(const ExplorerState& state, MapInterval from, MapInterval to);

}  // namespace tarvel
