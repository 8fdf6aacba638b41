#pragma once
// The diagram a window asks for: its view at the screen's device pixels, so
// that on a 2x screen a branch one device pixel tall is drawn one device
// pixel tall. Everything the user reads (caption, readouts, navigation and
// its precision limit) stays in logical pixels; only the counts and the
// lambda strip are finer.

#include "orbit_diagram.h"
#include "orbit_view.h"

namespace tarvel {

// The ratios a window is computed at: a ratio below 1, NaN or infinite counts
// as 1, one above kOrbitMaxDeviceRatio as that.
inline constexpr double kOrbitMaxDeviceRatio = 8.0;

// `pixels` kept to 1..kOrbitMaxPixels: a size a diagram is computed at.
int OrbitPixels(int pixels);

// `logical` pixels at `ratio` in device pixels, rounded to the nearest and
// kept to 1..kOrbitMaxPixels.
int OrbitDevicePixels(int logical, double ratio);

// The request for `view` drawn in `width` x `height` logical pixels on a
// screen of device pixel ratio `ratio` (x0 and the iterations left at their
// defaults for the caller): each way at device pixels where the view is
// precise there, else at the most pixels it is precise at, never fewer than
// the logical ones (the navigator keeps the view precise at those); scaled
// down evenly, when the counts would exceed kOrbitMaxCounts, to what fits.
OrbitRequest OrbitDeviceRequest(const OrbitView& view, int width, int height, double ratio);

}  // namespace tarvel
