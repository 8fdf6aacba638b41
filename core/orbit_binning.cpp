#include "orbit_binning.h"

#include <cstddef>

#include "orbit_lanes.h"

namespace tarvel {

void BinOrbitLanes(const double* values, int steps, int lanes, const OrbitRowMap& rows,
                   std::uint32_t* counts, int height) {
    // A local copy: the counts written below could otherwise alias the map,
    // and the compiler would reload it for every value.
    const OrbitRowMap map = rows;
    // Lane-inner order: consecutive increments go to different columns, so a
    // column stuck on one pixel does not wait on its own count.
    for (int step = 0; step < steps; ++step) {
        const double* value = values + step * kOrbitLanes;
        std::uint32_t* column = counts;
        for (int lane = 0; lane < lanes; ++lane, column += height) {
            const int row = map.Row(value[lane]);
            if (row >= 0) {
                ++column[row];
            }
        }
    }
}

}  // namespace tarvel
