#pragma once
// The limits on the numbers the user types: 0 < r < 5 and 0 < x(0) < 1, and
// the horizontal step from kMinHorzStep to kMaxHorzStep.

#include "report.h"

namespace tarvel {

inline constexpr int kMinHorzStep = 1;
inline constexpr int kMaxHorzStep = 20;

// Resets an out-of-range r or x(0), storing the new value before showing its
// message: at most one message for r and one for x(0), r's first.
void CheckInputLimits(double& r, double& x0, const MessageFunction& message);

}  // namespace tarvel
