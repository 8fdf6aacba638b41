#pragma once
// The values listing: one text row per step, 20 pixels apart.

#include "run_record.h"
#include "surface.h"

namespace tarvel {

// Rows "%02d: %7.5f -- %7.5f -- %7.5f" (main, plus and minus run) at column 2
// when the record holds multiple runs, else "%2d: %7.5f" at column 0.
void DrawValuesListing(Surface& dc, const RunRecord& record);

}  // namespace tarvel
