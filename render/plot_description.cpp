/*
 * Builds one sentence from the record, testing the special cases first: no points, then a wave
 * plot with a mid-line, and only then the formats that name r and x(0).
 */
#include "plot_description.h"

#include "text_format.h"

namespace tarvel {

namespace {

// Only the value 1 counts as multiple runs, the same test the drawing code uses.
const char* RunsText(const RunRecord& record) {
    return record.m_bMultipleRuns == 1 ? ", three runs" : ", one run";
}

}  // namespace

std::string PlotDescription(const RunRecord& record) {
    if (record.m_nPoints <= 0) {
        return "Empty plot";
    }
    // A series from a file is the only wave plot with a mid-line.
    if (record.m_nFormat == FORMAT_WAVE && record.m_bMidline == 1) {
        return FormatText("Wave plot of %d points read from a file, with a mid-line",
                          record.m_nPoints);
    }
    // Reading m_dX[0] relies on the early return above for a record without points.
    const std::string run = FormatText("for r = %.15g, x(0) = %.15g", record.m_dR, record.m_dX[0]);
    switch (record.m_nFormat) {
        case FORMAT_WAVE:
            return FormatText("Wave plot of %d steps %s%s", record.m_nPoints, run,
                              RunsText(record));
        case FORMAT_VALUES:
            return FormatText("Values listing of %d steps %s%s", record.m_nPoints, run,
                              RunsText(record));
        case FORMAT_PLANE:
            // The plane sentence leaves out the number of runs, since that plot draws m_dX alone.
            return FormatText("Plane plot of %d steps %s, over the parabola and the diagonal%s",
                              record.m_nPoints, run,
                              record.m_bSlowMotion == 1 ? ", in slow motion" : "");
        default:
            return "Unknown plot";
    }
}

}  // namespace tarvel
