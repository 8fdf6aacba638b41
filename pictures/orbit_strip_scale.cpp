/*
 * Maps lambda linearly to a strip row: 1 gives 0, -0.5 gives half the height.
 */
#include "orbit_strip_scale.h"

#include <algorithm>

namespace tarvel {

double OrbitStripOffset(double lambda, int height) {
    const double clamped = std::clamp(lambda, kOrbitStripBottom, kOrbitStripTop);
    return (kOrbitStripTop - clamped) / (kOrbitStripTop - kOrbitStripBottom) * height;
}

}  // namespace tarvel
