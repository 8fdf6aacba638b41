#pragma once
// What a plot window shows, in words, for a screen reader: the window's
// accessible description beside its caption.

#include <string>

#include "run_record.h"

namespace tarvel {

// "Wave plot of 300 steps for r = 3.8, x(0) = 0.9, three runs"; a series read
// from a file, "Wave plot of 400 points read from a file, with a mid-line".
// Numbers as the dialog writes them (%.15g, always a period); x(0) is the
// value the run started from.
std::string PlotDescription(const RunRecord& record);

}  // namespace tarvel
