#pragma once
// The explorer window's texts, numbers in the program's locale-free text with
// the fewest digits that read back as the value.

#include <string>

#include "explorer_model.h"
#include "unimodal_map.h"

namespace tarvel {

// "3.8" for 3.8, "0.0001" for 0.0001.
std::string ExplorerNumber(double value);

// "Explorer: r = 3.8, x(0) = 0.9".
std::string ExplorerCaption(const ExplorerState& state);
// The same naming another map: "Explorer, sine map: r = 0.8, x(0) = 0.9".
std::string ExplorerCaption(const ExplorerState& state, const UnimodalMap& map);

// The picture in words, for a screen reader: "Explorer, r = 3.8, x(0) = 0.9:
// cobweb of f, time series of 100 steps, invariant density"; "cobweb of the
// 3rd iterate of f" for k = 3, and "invariant density with its closed form"
// at r = 4, where it is drawn.
std::string ExplorerDescription(const ExplorerState& state);
// The same for any map: "with its closed form" where the density has one
// (HasClosedDensity).
std::string ExplorerDescription(const ExplorerState& state, const UnimodalMap& map);

// The interval an orbit of the frame's map leaves when it escapes: "[0, 1]"
// for the logistic map (and every map on [0, 1]), its ends at r otherwise,
// "[0, 2]"; "its interval" where that is endless.
std::string ExplorerEscapeFrom(const ExplorerFrame& frame);

// E.g. "r = 3.8   x(0) = 0.9   k = 1   chaotic   λ = 0.4   N = 100" (UTF-8),
// the reading in the orbit diagram's words and digits, or "escapes [0, 1] at
// step 2" in its place for an orbit that leaves [0, 1] (another interval for
// another map: ExplorerEscapeFrom). Without a frame of
// `state` (one is on its way), "computing..." stands for the reading.
std::string ExplorerStatusText(const ExplorerState& state, const ExplorerFrame* frame);

// In the density panel of an orbit that escapes: "no density: the orbit
// leaves [0, 1] at step 9", with the interval of ExplorerEscapeFrom.
std::string ExplorerDensityNote(int escapeStep, const std::string& escapeFrom);

// Beside the mark of the value that left the interval: "x(9) = 1.104".
std::string ExplorerEscapeLabel(int escapeStep, double value);

// An end of the panels' x range at an axis: "1", "2.46" (3 digits).
std::string ExplorerRangeEnd(double value);

// What Ctrl+C copies as text: the status line, then "n", "x(n)" and a row per
// value of the frame's series, tab-separated (an escaping orbit's rows stop
// at its escape step); the values in 15 significant digits.
std::string ExplorerValuesText(const std::string& status, const ExplorerFrame* frame);

}  // namespace tarvel
