#pragma once

namespace tarvel {
// The logistic map x <- r * x * (1 - x).

// Writes `count` values to `values`, starting from `start`. Each value is
// clamped to [0, 1] before it is stored and iterated; nothing is written when
// count <= 0. The caller provides room for `count` values.
void IterateLogisticMap(double start, double r, int count, double* values);

}  // namespace tarvel
