#pragma once
// The orbit diagram's lanes for any map (the logistic map keeps its own,
// orbit_lanes.h): kOrbitLanes orbits x(n+1) = f(x(n); r) in lock-step, the
// built-in maps' steps and the lane kernels of their sines and exponentials
// written so that the compiler vectorises them, a typed formula run one
// instruction over all lanes (map_lane_program.h). Each step stays within a
// few ulps of the map's own scalar evaluation (UnimodalMap::Value).
//
// An orbit escapes at the first step n whose x(n) lies outside the map's x
// interval at its r, NaN and infinities included; the interval is widened by
// kOrbitEscapeSlack of its width, so that the top of a hump computed by
// another formula than the interval's end does not count as leaving it. From
// there on the lane holds NaN: nothing more of it is counted, and nothing of
// it reaches a conversion to int.

#include <optional>

#include "map_lane_program.h"
#include "orbit_lanes.h"
#include "unimodal_map.h"

namespace tarvel {

inline constexpr double kOrbitEscapeSlack = 1e-12;

class OrbitMapLanes {
  public:
    explicit OrbitMapLanes(const UnimodalMap& map);

    const UnimodalMap& Map() const { return m_map; }

    // Every lane at x(0) = `start`, each with the interval of its r (set
    // beforehand in lanes.r). A start outside the interval escapes at step 0.
    void Start(OrbitLanes& lanes, double start);

    // Takes `steps` steps, discarding the values.
    void Advance(OrbitLanes& lanes, int steps);

    // Takes `steps` steps and stores each step's x at
    // values[step * kOrbitLanes + lane] and f'(x) there at the same place of
    // `slopes`; both NaN from the lane's escape on.
    void Record(OrbitLanes& lanes, int steps, double* values, double* slopes);

  private:
    template <bool kRecord>
    void Step(OrbitLanes& lanes, int steps, double* values, double* slopes);

    UnimodalMap m_map;
    std::optional<MapLaneProgram> m_program;  // a typed formula's
    // Each lane's widened interval, and a point inside it where an escaped
    // lane's map is evaluated (and thrown away) with the others.
    alignas(64) double m_low[kOrbitLanes] = {};
    alignas(64) double m_high[kOrbitLanes] = {};
    alignas(64) double m_inner[kOrbitLanes] = {};
};

}  // namespace tarvel
