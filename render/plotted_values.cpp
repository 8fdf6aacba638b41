/*
 * Builds the text in one pass: the header and the rows follow the same choice of one or three
 * value columns, so they stay aligned.
 */
#include "plotted_values.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "text_format.h"

namespace tarvel {

namespace {

// Every NaN reads "nan", whatever its sign bit.
double Plain(double value) {
    return std::isnan(value) ? std::numeric_limits<double>::quiet_NaN() : value;
}

}  // namespace

std::string PlottedValuesText(const RunRecord& record, bool importedSeries) {
    // An imported series has a single value column even if its record is flagged for multiple
    // runs.
    const bool three = !importedSeries && record.m_bMultipleRuns == 1;
    std::string text = importedSeries ? "n\tvalue"
                       : three        ? "n\tx(n)\tx(n), x(0)+0.001\tx(n), x(0)-0.001"
                                      : "n\tx(n)";
    text += '\n';
    // The clamp keeps the index below MAX_POINTS; a count of -3 leaves just the header row.
    const int count = std::clamp(record.m_nPoints, 0, MAX_POINTS);
    for (int i = 0; i < count; ++i) {
        text += FormatText("%d\t%.15g", i, Plain(record.m_dX[i]));
        if (three) {
            text +=
                FormatText("\t%.15g\t%.15g", Plain(record.m_dXPlus[i]), Plain(record.m_dXMinus[i]));
        }
        text += '\n';
    }
    return text;
}

}  // namespace tarvel
