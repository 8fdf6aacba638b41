/*
 * Clears the client area first and then hands the record to one of three drawing functions by its
 * format, so each of them starts on a white ground.
 */
#include "paint_record.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "plane_plot.h"
#include "values_listing.h"
#include "wave_plot.h"

namespace tarvel {

bool PaintRunRecord(Surface& dc, const RunRecord& record, int clientWidth, int clientHeight) {
    dc.SelectStockObject(StockObject::WhiteBrush);
    dc.Rectangle(0, 0, clientWidth, clientHeight);
    switch (record.m_nFormat) {
        case FORMAT_WAVE: {
            // The subtraction runs in 64 bits because an int near INT_MIN would overflow; a height
            // of 400 simply gives 390.
            const auto plotHeight =
                static_cast<int>(std::max<std::int64_t>(std::int64_t{clientHeight} - 10, INT_MIN));
            DrawWavePlot(dc, record, plotHeight, clientWidth);
            return true;
        }
        case FORMAT_VALUES:
            DrawValuesListing(dc, record);
            return true;
        case FORMAT_PLANE:
            DrawPlanePlot(dc, record.m_nPoints, record.m_bSlowMotion, record.m_dR, record.m_dX);
            return true;
        default:
            return false;
    }
}

}  // namespace tarvel
