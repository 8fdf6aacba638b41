#pragma once
// The explorer window's texts, numbers in the program's locale-free text with
// the fewest digits that read back as the value.

#include <string>

#include "explorer_model.h"

namespace tarvel {

// "3.8" for 3.8, "0.0001" for 0.0001.
std::string ExplorerNumber(double value);

// "Explorer: r = 3.8, x(0) = 0.9".
std::string ExplorerCaption(const ExplorerState& state);

// The picture in words, for a screen reader: "Explorer, r = 3.8, x(0) = 0.9:
// cobweb of f, time series of 100 steps, invariant density"; "cobweb of the
// 3rd iterate of f" for k = 3, and "invariant density with its closed form"
// at r = 4, where it is drawn.
std::string ExplorerDescription(const ExplorerState& state);

// E.g. "r = 3.8   x(0) = 0.9   k = 1   chaotic   λ = 0.4316   N = 100" (UTF-8),
// the reading in the orbit diagram's words, or "escapes [0, 1] at step 2" in
// its place for an orbit that leaves [0, 1]. Without a frame of `state` (one
// is on its way), "computing..." stands for the reading.
std::string ExplorerStatusText(const ExplorerState& state, const ExplorerFrame* frame);

}  // namespace tarvel
