#pragma once
// The orbit diagram window's texts: numbers with the fewest digits that still
// name what they label, the caption and the status line. All numbers in the
// program's locale-free text.

#include <functional>
#include <optional>
#include <span>
#include <string>

#include "orbit_navigator.h"
#include "orbit_view.h"
#include "shortest_decimal.h"
#include "unimodal_map.h"

namespace tarvel {

// The r of a column, in the fewest digits whose reading still lies in that
// column (3.8284 rather than 3.828427...); the x of a row likewise.
ShortDecimal OrbitColumnDecimal(const OrbitView& view, int width, int column);
ShortDecimal OrbitRowDecimal(const OrbitView& view, int height, int row);

// "Orbit Diagram: r from 2.5 to 4": each end in the fewest digits within half
// a column of it.
std::string OrbitCaption(const OrbitView& view, int width);
// The same naming the map, "Orbit Diagram, sine map: r from 0.6 to 1", but
// for the logistic map, whose caption is the one above.
std::string OrbitCaption(const OrbitView& view, int width, const UnimodalMap& map);

// The picture in words for a screen reader: "Orbit diagram, r from 2.5 to 4,
// x from 0 to 1, 1000 + 1000 iterations"; the ends of x within half a row.
std::string OrbitDescription(const OrbitView& view, int width, int height, int transient,
                             int plotted);

// A figure's line under the plot: "r from 2.5 to 4   x from 0 to 1   x(0) = 0.9
// 1000 + 1000 iterations", each end in the fewest digits within half a column
// or row of it, x(0) in the digits that read as itself.
std::string OrbitFigureLine(const OrbitView& view, int width, int height, double x0, int transient,
                            int plotted);

// What Ctrl+C copies as text: the figure's line, then a header row and one
// row per column, tab-separated: the r the column was computed at (its
// centre, in the fewest digits that read as itself), its period (0: none),
// lambda, and the step at which its orbit left [0, 1] (empty when it stayed
// inside; lambda is then empty too).
std::string OrbitValuesText(const std::string& figureLine, const OrbitView& view,
                            std::span<const int> period, std::span<const double> lyapunov,
                            std::span<const int> escape);

// What the status line reads.
struct OrbitStatus {
    // The mouse's column, and its row when it is over the diagram (over the
    // lambda strip there is no row).
    std::optional<ShortDecimal> r;
    std::optional<ShortDecimal> x;
    // That column's reading, when the diagram on screen is of the current view.
    std::optional<int> period;  // 0: no period found
    std::optional<double> lyapunov;
    // Its standard error, which sets the decimals lambda is read with (see
    // LyapunovDecimals); 0: exact.
    double lyapunovError = 0;
    // The step at which that column's orbit left [0, 1]; none or -1 when it
    // stayed inside. Such a column has neither period nor lambda.
    std::optional<int> escape;
    // What the orbit escapes from: the logistic map's [0, 1], or another
    // map's "interval".
    std::string escapeFrom = "[0, 1]";
    // A message first on the line (a link to the dialog that wrote nothing).
    std::string notice;
    // A diagram is on its way.
    bool computing = false;
    // The last computation ran out of memory.
    bool outOfMemory = false;
    OrbitZoomLimit zoomLimit = OrbitZoomLimit::None;
    // The x(0) every column starts from, as text; empty: not named.
    std::string x0;
    int transient = 0;
    int plotted = 0;
};

// E.g. "r = 3.5   x = 0.8749   period 4   λ = -0.8725   x(0) = 0.9   1000 + 1000
// iterations" (UTF-8), lambda in the decimals its error supports. A column
// without a period reads "chaotic" when lambda > 0 and "not settled"
// otherwise: its transient had not died down to the period tolerance. A column
// whose orbit left [0, 1] reads "escapes [0, 1] at step n" instead. A zoom
// stopped at the precision limit says so first. With the mouse away from the
// diagram and no such limit, a reminder of the mouse and of F1, which lists
// the keys.
std::string OrbitStatusText(const OrbitStatus& status);

// What the status line says when a computation ran out of memory.
inline constexpr const char* kOrbitOutOfMemoryText = "out of memory: no diagram for this view";

// A column's reading alone, as the status line words it: "period 4   λ = -0.8725",
// "chaotic   λ = 0.4" or "not settled   λ = -0.0012", lambda in the decimals
// its standard error supports (a cycle's keeps four).
std::string OrbitReadingText(int period, double lyapunov, double lyapunovError);

}  // namespace tarvel
