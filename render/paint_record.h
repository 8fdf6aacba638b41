#pragma once
// The paint of a plot window: clear the client area, then draw the record in
// its output format.

#include "run_record.h"
#include "surface.h"

namespace tarvel {

// Selects the white brush, draws Rectangle(0, 0, w, h) in the current (default)
// pen, so the client area turns white within a 1-pixel black frame, and draws
// the record with the plot height clientHeight - 10. Returns false, after the
// clearing, for an unknown output format; the caller reports it.
bool PaintRunRecord(Surface& dc, const RunRecord& record, int clientWidth, int clientHeight);

}  // namespace tarvel
