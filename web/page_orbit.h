#pragma once
// The orbit diagram for the page: the engine's counts, lambda and period per
// column, kept in plain arrays the worker hands to the page as they are.
#include <cstdint>
#include <optional>

#include "orbit_diagram.h"

namespace tarvel {

class PageOrbit {
  public:
    // Computes the diagram on `threads` threads (0: one per core); false, with
    // the previous diagram dropped, for a request the engine refuses or when
    // memory runs out.
    bool Compute(const OrbitRequest& request, int threads);

    // Null before a diagram is held.
    const std::uint32_t* Counts() const;
    const double* Lyapunov() const;
    const int* Period() const;

  private:
    std::optional<OrbitDiagram> m_diagram;
};

}  // namespace tarvel
