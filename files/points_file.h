#pragma once
// The points file written by a right click in a plot window: the title line,
// then one row per point, at most 50. One byte per character; every line ends
// with CR LF on every platform, as the runtime's text mode writes it.
//
//   one-value rows:    "%2d: %7.5f"                           x
//   three-value rows:  "at %2d x =\t%7.5f,\t%7.5f,\t%7.5f"   x+, x, x-
//
// Values of any size are written in full; infinities read "inf" and "-inf",
// and every NaN reads "nan", whatever its sign bit.

#include <string>
#include <string_view>

namespace tarvel {

constexpr int POINTS_FILE_MAX_ROWS = 50;

// The file's bytes. Rows i = 0 … min(count, 50) − 1 read x[i], and also
// xPlus[i] and xMinus[i] when multipleRuns is 1 (three-value rows); any other
// flag gives one-value rows and leaves xPlus and xMinus unread. A count of 0
// or less gives the title line only.
std::string FormatPointsFile(std::string_view title, int count, int multipleRuns, const double* x,
                             const double* xPlus, const double* xMinus);

}  // namespace tarvel
