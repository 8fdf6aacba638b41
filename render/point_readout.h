#pragma once
// The text a left click in a plot window reports.

#include <string>

#include "run_record.h"

namespace tarvel {

// For a click at client column `column`: the step under the mouse and its
// value(s), "This works only for wave plots" for the other formats. A window
// that holds no points, or no valid step, reads nothing and says so.
std::string PointReadoutText(const RunRecord& record, int column);

}  // namespace tarvel
