#pragma once
// The Lyapunov strip's scale: lambda from kOrbitStripTop (top row) down to
// kOrbitStripBottom (bottom row); values beyond it, -infinity at a
// superstable r included, are cut at the edge.

namespace tarvel {

inline constexpr double kOrbitStripTop = 1.0;
inline constexpr double kOrbitStripBottom = -2.0;
// The strip's row offset (from the top, 0..height) of lambda.
double OrbitStripOffset(double lambda, int height);

}  // namespace tarvel
