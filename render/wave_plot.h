#pragma once
// The wave plot: each series as a polyline over its step number, with a
// 4 x 4 marker on every point.

#include "run_record.h"
#include "surface.h"

namespace tarvel {

// Draws `count` values in the current pen: point i at column 5 + i * step and
// row baseY - [scale * values[i]]. Reads values[0 .. count - 1] only.
void DrawSeries(Surface& dc, int scale, int baseY, int step, int count, const double* values);

// The wave branch of the paint: the neighbour runs in dark red and dark green
// when the record holds multiple runs, the main run in black on top, and the
// mid-line at plotHeight / 2 across the client width when asked for.
void DrawWavePlot(Surface& dc, const RunRecord& record, int plotHeight, int clientWidth);

}  // namespace tarvel
