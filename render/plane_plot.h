#pragma once
// The plane plot: the unit square of (x, xnew) with the diagonal, the curve
// r * x * (1 - x) and the equilibrium line, then the run drawn step by step
// as a path through (x(n), x(n+1)), pausing after each step (Sleep) and, in
// slow motion, beeping (MessageBeep).

#include "surface.h"

namespace tarvel {

// Reads values[0 .. nPoints - 1] only (at most MAX_POINTS of them). With fewer
// than two values there is no point to draw: the square, its curve and
// equilibrium line are drawn and the summary reports the values held.
void DrawPlanePlot(Surface& dc, int nPoints, int bSlowMotion, double r, const double* values);

// The pause after a step: |x(i) - x(i-1)| + 5 ms, truncated; NaN counts as no
// difference and the pause never exceeds a second.
int StepPauseMilliseconds(double difference);

}  // namespace tarvel
