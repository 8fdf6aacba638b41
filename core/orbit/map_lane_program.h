#pragma once
// A typed formula's program run across the orbit diagram's lanes: each
// instruction once over all kOrbitLanes lanes (a loop the compiler
// vectorises), not each lane through all instructions. The postfix program
// becomes one where every operation writes a slot of its own and reads its
// operands where they are (x, r, a constant, an earlier result), so nothing
// is copied onto a stack and no operation reads the slot it writes.
// sin, cos, tan, exp, log and ^ take the lane kernels (lane_math.h) and the
// standard library's function for a lane they do not cover; ^ with a whole
// constant exponent up to kLaneWholePowerMost multiplies instead. With
// slopes, df/dx is carried along as MapProgram::Evaluate carries it, except
// where it is known before the program runs.

#include <cstdint>
#include <vector>

#include "map_program.h"
#include "orbit_lanes.h"

namespace tarvel {

inline constexpr int kLaneWholePowerMost = 64;

// How a slot's df/dx is known before the program runs: 0 (r, constants and
// what is made of them alone), 1 (x itself), or varying.
enum class MapLaneSlope : std::uint8_t { Zero, One, Varies };

// One operation of a lane program: `result` = op(`left`, `right`), slots
// numbered as MapLaneProgram lays them out.
struct MapLaneOperation {
    MapOp op = MapOp::Constant;
    std::int32_t result = 0;
    std::int32_t left = 0;
    std::int32_t right = 0;  // -1 for a unary operation
    std::int32_t wholePower = 0;
    bool byWholePower = false;  // ^ by the whole number wholePower
    // The operands' slopes and the result's: a slope known to be 0 is never
    // computed, and a factor of a known 1 is taken as it is.
    MapLaneSlope leftSlope = MapLaneSlope::Zero;
    MapLaneSlope rightSlope = MapLaneSlope::Zero;
    MapLaneSlope slope = MapLaneSlope::Zero;
};

class MapLaneProgram {
  public:
    explicit MapLaneProgram(const MapProgram& program);

    // The working slots are the program's own, one MapLaneProgram per
    // thread; the caller writes the lanes' x and r into them and reads the
    // results there, kOrbitLanes values each, so nothing is copied per run.
    // r stays as set until set again.
    void SetR(const double* r);
    double* X() { return Values(kXSlot); }

    // f(x; r) of every lane into Value(), and df/dx into Slope() when
    // `withSlope` (else Slope() holds nothing of this run).
    void Run(bool withSlope);
    const double* Value() const { return m_values.data() + m_result * kOrbitLanes; }
    const double* Slope() const { return m_slopes.data() + m_result * kOrbitLanes; }

  private:
    static constexpr std::int32_t kXSlot = 0;
    static constexpr std::int32_t kRSlot = 1;

    double* Values(std::int32_t slot) { return m_values.data() + slot * kOrbitLanes; }
    double* Slopes(std::int32_t slot) { return m_slopes.data() + slot * kOrbitLanes; }

    std::vector<MapLaneOperation> m_operations;
    std::vector<double> m_values;  // slot * kOrbitLanes + lane
    std::vector<double> m_slopes;
    std::int32_t m_result = 0;  // no program: a slot of NaN
};

}  // namespace tarvel
