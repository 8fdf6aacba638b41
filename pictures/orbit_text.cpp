/*
 * Words the orbit diagram's captions, figure line, copied table and status line. The ends of an
 * axis go through EndText, which accepts digits within half a pixel, while a column or row is
 * named by a decimal that maps back to it. ReadingText words period and lambda both for the status
 * line and for OrbitReadingText, so the two agree. Nothing is kept between calls: each text
 * follows from its arguments alone.
 */
#include "orbit_text.h"

#include <algorithm>
#include <cmath>

#include "decimal_scan.h"
#include "lyapunov_digits.h"
#include "text_format.h"

namespace tarvel {

namespace {

constexpr const char* kSeparator = "   ";
// Short enough for the window as it opens; F1 lists the rest.
constexpr const char* kHint = "click: r to the dialog, drag or wheel: zoom, F1: keys and mouse";

// The separator goes in only between pieces, so a caller need not know whether its piece is the
// first.
void Append(std::string& text, const std::string& piece) {
    if (!text.empty()) {
        text += kSeparator;
    }
    text += piece;
}

std::string ReadingText(int period, double lyapunov, double lyapunovError) {
    std::string text;
    // A period found decides the wording whatever lambda's sign. A NaN lambda fails the comparison
    // below and so reads "not settled".
    if (period > 0) {
        text = FormatText("period %d", period);
    } else if (lyapunov > 0) {
        text = "chaotic";
    } else {
        text = "not settled";
    }
    return text + kSeparator + "\u03bb = " + LyapunovText(lyapunov, lyapunovError, period);
}

// One end of an axis of `pixels` pixels from `end` to `other`, in the fewest
// digits within half a pixel of it.
std::string EndText(double end, double other, int pixels) {
    // The absolute value lets callers pass the upper end first. For 2.5 to 4 over 750 pixels the
    // tolerance is 1.5 / 750 / 2 = 0.001. A width of zero or less counts as one pixel, which
    // avoids dividing by zero.
    const double halfPixel = std::abs(other - end) / (pixels > 0 ? pixels : 1) / 2;
    return ShortestDecimal(end, [&](double read) { return std::abs(read - end) <= halfPixel; })
        .text;
}

}  // namespace

ShortDecimal OrbitColumnDecimal(const OrbitView& view, int width, int column) {
    // The test runs the reading back through OrbitColumnOf, so the text names this column only for
    // the same view and width.
    return ShortestDecimal(OrbitColumnR(view, width, column),
                           [&](double r) { return OrbitColumnOf(view, width, r) == column; });
}

ShortDecimal OrbitRowDecimal(const OrbitView& view, int height, int row) {
    return ShortestDecimal(OrbitRowX(view, height, row),
                           [&](double x) { return OrbitRowOf(view, height, x) == row; });
}

std::string OrbitCaption(const OrbitView& view, int width) {
    return FormatText("Orbit Diagram: r from %s to %s", EndText(view.rMin, view.rMax, width),
                      EndText(view.rMax, view.rMin, width));
}

std::string OrbitCaption(const OrbitView& view, int width, const UnimodalMap& map) {
    // The logistic map takes the shorter overload, which leaves its name out.
    if (map.Kind() == MapKind::Logistic) {
        return OrbitCaption(view, width);
    }
    return FormatText("Orbit Diagram, %s map: r from %s to %s", map.Name().c_str(),
                      EndText(view.rMin, view.rMax, width), EndText(view.rMax, view.rMin, width));
}

std::string OrbitDescription(const OrbitView& view, int width, int height, int transient,
                             int plotted) {
    return FormatText("Orbit diagram, r from %s to %s, x from %s to %s, %d + %d iterations",
                      EndText(view.rMin, view.rMax, width), EndText(view.rMax, view.rMin, width),
                      EndText(view.xMin, view.xMax, height), EndText(view.xMax, view.xMin, height),
                      transient, plotted);
}

std::string OrbitFigureLine(const OrbitView& view, int width, int height, double x0, int transient,
                            int plotted) {
    // The axis ends may be rounded to the pixel, but x(0) must read back exactly, or the line
    // would name another orbit.
    return FormatText("r from %s to %s   x from %s to %s   x(0) = %s   %d + %d iterations",
                      EndText(view.rMin, view.rMax, width), EndText(view.rMax, view.rMin, width),
                      EndText(view.xMin, view.xMax, height), EndText(view.xMax, view.xMin, height),
                      ShortestDecimal(x0, [x0](double read) { return read == x0; }).text, transient,
                      plotted);
}

std::string OrbitValuesText(const std::string& figureLine, const OrbitView& view,
                            std::span<const int> period, std::span<const double> lyapunov,
                            std::span<const int> escape) {
    std::string text = figureLine + "\nr\tperiod\t\u03bb\tescapes [0, 1] at step\n";
    // The shortest span bounds the loop, so no index runs past an end. The count is also the width
    // that r is computed from, so the spans must cover the whole picture: a shorter one would
    // shift every r.
    const std::size_t columns = std::min({period.size(), lyapunov.size(), escape.size()});
    const int width = static_cast<int>(columns);
    for (std::size_t column = 0; column < columns; ++column) {
        // The r computed, which the column's shortest name is not: lambda
        // moves within a column.
        const double r = OrbitColumnR(view, width, static_cast<int>(column));
        text += ShortestDecimal(r, [r](double read) { return read == r; }).text;
        text += FormatText("\t%d\t", period[column]);
        // Both branches complete four fields. After the period's tab, an escape adds another tab,
        // leaving lambda empty, and then the step; otherwise lambda is followed by a tab and an
        // empty step.
        if (escape[column] >= 0) {
            text += FormatText("\t%d", escape[column]);
        } else {
            // Every NaN reads "nan", whatever its sign bit.
            const double lambda = lyapunov[column];
            text += FormatText("%.15g\t", std::isnan(lambda) ? std::nan("") : lambda);
        }
        text += '\n';
    }
    return text;
}

std::string OrbitReadingText(int period, double lyapunov, double lyapunovError) {
    return ReadingText(period, lyapunov, lyapunovError);
}

std::string OrbitStatusText(const OrbitStatus& status) {
    // Why a zoom stopped comes first: the line is cut at the window's edge.
    std::string text = OrbitZoomLimitText(status.zoomLimit);
    // A notice goes ahead of even the zoom limit, so it is the last to be cut.
    if (!status.notice.empty()) {
        text = text.empty() ? status.notice : status.notice + "   " + text;
    }
    if (status.r) {
        Append(text, "r = " + status.r->text);
    }
    if (status.x) {
        Append(text, "x = " + status.x->text);
    }
    // An escape of -1 counts as none and falls through to the period and lambda, which are shown
    // only when both are set.
    if (status.escape && *status.escape >= 0) {
        // What follows is the clamp's doing: no period, no lambda.
        Append(text,
               FormatText("escapes %s at step %d", status.escapeFrom.c_str(), *status.escape));
    } else if (status.period && status.lyapunov) {
        Append(text, ReadingText(*status.period, *status.lyapunov, status.lyapunovError));
    }
    // While a new diagram is being computed, the last run's memory failure is not mentioned.
    if (status.computing) {
        Append(text, "computing...");
    } else if (status.outOfMemory) {
        Append(text, kOrbitOutOfMemoryText);
    }
    if (!status.x0.empty()) {
        Append(text, "x(0) = " + status.x0);
    }
    Append(text, FormatText("%d + %d iterations", status.transient, status.plotted));
    // The hint depends on r and the zoom limit only, so it can stand on the same line as a notice
    // or "computing...".
    if (status.zoomLimit == OrbitZoomLimit::None && !status.r) {
        Append(text, kHint);
    }
    return text;
}

}  // namespace tarvel
