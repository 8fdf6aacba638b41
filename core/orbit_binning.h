#pragma once
// The binning of the orbit diagram: each plotted value adds one to its pixel.

#include <cstdint>

#include "orbit_view.h"

namespace tarvel {

// Counts `steps` values of `lanes` columns, laid out as RecordOrbitLanes
// stores them (a row of kOrbitLanes per step), into the columns' counts:
// counts[lane * height + row], with the row from `rows`. Values outside the
// view's x range are not counted.
void BinOrbitLanes(const double* values, int steps, int lanes, const OrbitRowMap& rows,
                   std::uint32_t* counts, int height);

}  // namespace tarvel
