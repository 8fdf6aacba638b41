#pragma once
// Columns of the orbit diagram iterated in lock-step: kOrbitLanes independent
// sequences, each bit for bit the sequence IterateLogisticMap gives for its r
// and x(0), advanced together so that the compiler keeps them in vector
// registers and the two multiplies of each step run at throughput, not at
// latency.

#include <cstdint>

namespace tarvel {

// Enough lanes to cover the multiplies' latency with AVX2 vectors (8 vectors
// of 4 columns against two dependent 4-cycle multiplies per step).
inline constexpr int kOrbitLanes = 32;

struct OrbitLanes {
    // Each lane's r.
    alignas(64) double r[kOrbitLanes];
    // Each lane's next value as IterateLogisticMap holds it: not yet clamped.
    alignas(64) double x[kOrbitLanes];
    // Each lane's first step n whose x(n) lay outside [0, 1], so that the
    // iteration clamped it (above r = 4 the orbit then sticks at 0), counted
    // from x(0) = step 0 over every step since the start; -1 while none did.
    alignas(64) std::int32_t escape[kOrbitLanes];
    std::int32_t steps = 0;  // taken since the start
};

// Every lane at x(0) = `start` (`start` may be anything, NaN included; one
// outside [0, 1] escapes at step 0).
void StartOrbitLanes(OrbitLanes& lanes, double start);

// Takes `steps` steps, discarding the values.
void AdvanceOrbitLanes(OrbitLanes& lanes, int steps);

// Takes `steps` steps and stores each step's clamped value, the value
// IterateLogisticMap writes, at values[step * kOrbitLanes + lane].
void RecordOrbitLanes(OrbitLanes& lanes, int steps, double* values);

}  // namespace tarvel
