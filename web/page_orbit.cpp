/*
 * Holds the latest orbit diagram and lends pointers into its arrays, which the next Compute call
 * makes invalid.
 */
#include "page_orbit.h"

#include <new>

namespace tarvel {

bool PageOrbit::Compute(const OrbitRequest& request, int threads) {
    // Dropped before the check, so a refused request also leaves the three getters null.
    m_diagram.reset();
    if (!IsValidOrbitRequest(request)) {
        return false;
    }
    try {
        m_diagram = ComputeOrbitDiagram(request, {}, threads);
    } catch (const std::bad_alloc&) {
        m_diagram.reset();
    }
    return m_diagram.has_value();
}

const std::uint32_t* PageOrbit::Counts() const {
    return m_diagram ? m_diagram->counts.data() : nullptr;
}

const double* PageOrbit::Lyapunov() const {
    return m_diagram ? m_diagram->lyapunov.data() : nullptr;
}

const int* PageOrbit::Period() const {
    return m_diagram ? m_diagram->period.data() : nullptr;
}

}  // namespace tarvel
