/*
 * Fills a RunRecord in stages: the raw parameters, then the point count and flags of the format,
 * the title, and last the series. The series are iterated from adjusted copies of r and x0, so the
 * steps that record the received values must come before the adjustment. The window size comes
 * from FormatPlotArea, which needs no record.
 */
#include "run_setup.h"

#include "logistic_map.h"
#include "text_format.h"

namespace tarvel {

namespace {

constexpr double kNeighbourOffset = 0.001;

}  // namespace

PlotArea FormatPlotArea(int format, int screenWidth) {
    switch (format) {
        case FORMAT_WAVE:
            return {screenWidth - 20, 200};
        case FORMAT_VALUES:
            return {300, 600};
        case FORMAT_PLANE:
            return {400, 400};
        default:
            return {};
    }
}

PlotArea PrepareRun(RunRecord& record, int format, int horzStep, double r, double x0,
                    int optionFlag, int screenWidth, const MessageFunction& message,
                    const ExitFunction& exitProcess) {
    record.m_dR = r;
    record.m_nFormat = format;
    record.m_bMultipleRuns = optionFlag;
    record.m_nHorzStep = horzStep;

    const PlotArea area = FormatPlotArea(format, screenWidth);
    switch (format) {
        case FORMAT_WAVE:
            record.m_nPoints = 300;
            break;
        case FORMAT_VALUES:
            record.m_nPoints = 30;
            break;
        case FORMAT_PLANE:
            // The plane format reads the option as slow motion, so the multiple-runs flag stored
            // above is cleared; left at 1, it would start the two neighbour runs below.
            record.m_bMultipleRuns = 0;
            record.m_bSlowMotion = optionFlag;
            record.m_nPoints = optionFlag == 1 ? 30 : 100;
            break;
        default:
            message("Program Bug: Unknown Output Format");
            exitProcess(-1);
            return {};
    }
    record.m_bMidline = 0;
    record.m_strTitle =
        FormatText("Results for r=%5.3f, x=%5.3f (%c)", r, x0, optionFlag == 1 ? 'm' : 's');

    // The adjusted values serve the iteration only; m_dR and the title keep
    // what the run received.
    if (r < 1) {
        r = 1;
    }
    // Written as a negation so that a NaN start is replaced too. The replacement is the map's
    // fixed point: r = 2.5 gives 1 - 1/2.5 = 0.6. With r at least 1 by now, the division cannot
    // meet zero.
    if (!(x0 > 0 && x0 < 1)) {
        x0 = 1 - 1 / r;
    }
    IterateLogisticMap(x0, r, record.m_nPoints, record.m_dX);
    if (record.m_bMultipleRuns == 1) {
        IterateLogisticMap(x0 + kNeighbourOffset, r, record.m_nPoints, record.m_dXPlus);
        IterateLogisticMap(x0 - kNeighbourOffset, r, record.m_nPoints, record.m_dXMinus);
    }
    return area;
}

}  // namespace tarvel
