/*
 * Writes the listing from the top down, one text call per step, with the multiple-runs flag
 * choosing the row layout.
 */
#include "values_listing.h"

#include <algorithm>

#include "text_format.h"

namespace tarvel {

namespace {

constexpr int kRowPitch = 20;

}  // namespace

void DrawValuesListing(Surface& dc, const RunRecord& record) {
    const int count = std::clamp(record.m_nPoints, 0, MAX_POINTS);
    for (int i = 0; i < count; ++i) {
        // Rows aren't limited to the client height: step 30 is drawn at y = 600 whether or not
        // it's visible.
        const int y = kRowPitch * i;
        if (record.m_bMultipleRuns == 1) {
            dc.TextOutAt(2, y,
                         FormatText("%02d: %7.5f -- %7.5f -- %7.5f", i, record.m_dX[i],
                                    record.m_dXPlus[i], record.m_dXMinus[i]));
        } else {
            dc.TextOutAt(0, y, FormatText("%2d: %7.5f", i, record.m_dX[i]));
        }
    }
}

}  // namespace tarvel
