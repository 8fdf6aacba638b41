/*
 * Turns a click column into a step by division, clamps it to the points held and formats the
 * values there.
 */
#include "point_readout.h"

#include "text_format.h"

namespace tarvel {

std::string PointReadoutText(const RunRecord& record, int column) {
    if (record.m_nFormat != FORMAT_WAVE) {
        return "This works only for wave plots";
    }
    // A step below 1 must stop here, or the division below could divide by zero.
    if (record.m_nPoints < 1 || record.m_nHorzStep < 1) {
        return "There are no points to read in this window.";
    }
    // With 5 pixels per step, column 12 reads step 2; columns past the end read the last point.
    int step = column / record.m_nHorzStep;
    if (step < 0) {
        step = 0;
    } else if (step >= record.m_nPoints) {
        step = record.m_nPoints - 1;
    }
    if (step >= MAX_POINTS) {
        step = MAX_POINTS - 1;
    }
    // The order is plus, main, minus, whereas the values listing puts the main run first.
    if (record.m_bMultipleRuns == 1) {
        return FormatText("at %d x = %5.3f, %5.3f, %5.3f", step, record.m_dXPlus[step],
                          record.m_dX[step], record.m_dXMinus[step]);
    }
    return FormatText("at %d x = %5.3f", step, record.m_dX[step]);
}

}  // namespace tarvel
