#pragma once
// The set-up of one run: point count, title, plot area and series.

#include "report.h"
#include "run_record.h"

namespace tarvel {

struct PlotArea {
    int width = 0;
    int height = 0;
    friend bool operator==(const PlotArea&, const PlotArea&) = default;
};

// The plot area of a window of `format`, the window's client size: the wave
// plot (runs and imported series alike) spans the screen width less 20.
// Empty for an unknown format.
PlotArea FormatPlotArea(int format, int screenWidth);

// Fills `record` for a run in `format`. `optionFlag` is "Multiple runs" for the
// wave and values formats and "SlowMotion" for the plane format. An unknown
// format shows "Program Bug: Unknown Output Format" and ends the process with
// exit code -1 (should `exitProcess` return, the result is an empty area).
PlotArea PrepareRun(RunRecord& record, int format, int horzStep, double r, double x0,
                    int optionFlag, int screenWidth, const MessageFunction& message,
                    const ExitFunction& exitProcess);

}  // namespace tarvel
