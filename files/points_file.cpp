#include "points_file.h"

#include <cmath>

#include "text_format.h"

namespace tarvel {

namespace {

// Text mode writes every line feed as CR LF, the title's own included.
std::string WithTextModeLineEnds(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (const char c : text) {
        if (c == '\n') {
            out += '\r';
        }
        out += c;
    }
    return out;
}

// A NaN's sign bit means nothing (x86 makes the NaN of inf - inf negative):
// every NaN reads "nan".
double WithoutNanSign(double value) {
    return std::isnan(value) ? std::fabs(value) : value;
}

}  // namespace

std::string FormatPointsFile(std::string_view title, int count, int multipleRuns, const double* x,
                             const double* xPlus, const double* xMinus) {
    // "%s" ends at a NUL character, as with a C string.
    std::string text = FormatText("%s\n", title.substr(0, title.find('\0')));
    const int rows = count < POINTS_FILE_MAX_ROWS ? count : POINTS_FILE_MAX_ROWS;
    for (int i = 0; i < rows; ++i) {
        if (multipleRuns == 1) {
            text += FormatText("at %2d x =\t%7.5f,\t%7.5f,\t%7.5f\n", i, WithoutNanSign(xPlus[i]),
                               WithoutNanSign(x[i]), WithoutNanSign(xMinus[i]));
        } else {
            text += FormatText("%2d: %7.5f\n", i, WithoutNanSign(x[i]));
        }
    }
    return WithTextModeLineEnds(text);
}

}  // namespace tarvel
