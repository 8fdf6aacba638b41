#pragma once
// What the orbit diagram shows: r from rMin to rMax across the pixel columns,
// x from xMin (bottom) to xMax (top) up the pixel rows, and the rules that keep
// a view inside 0 <= r <= 5, 0 <= x <= 1 and wide enough for double precision.
//
// Edge rules: column c covers r in [rMin + c * step, rMin + (c + 1) * step) and
// is computed at its centre; row 0 is the top row, and x = xMax falls in it,
// x = xMin in the bottom row. A view is never narrower than kOrbitMinUlpsPerPixel
// units in the last place per column (or row), so neighbouring columns always
// get distinct r and every mapping below round-trips exactly, nor than
// kOrbitMinPixelSpan per column (or row), so its scales stay finite and as
// precise as anywhere else near 0, where an ulp is 5e-324.

#include <optional>
#include <vector>

namespace tarvel {

struct OrbitView {
    double rMin = 2.5;
    double rMax = 4.0;
    double xMin = 0.0;
    double xMax = 1.0;
    friend bool operator==(const OrbitView&, const OrbitView&) = default;
};

inline constexpr OrbitView kDefaultOrbitView{};
inline constexpr double kOrbitRLimit = 5.0;
// Four ulps per pixel leave the rounding of a pixel's centre (at most two
// ulps over the mapping and its inverse) well inside half a pixel.
inline constexpr double kOrbitMinUlpsPerPixel = 4.0;
// A pixel's span, its reciprocal (rows per unit, below 1e300) and the column
// step stay normal doubles, so they carry full precision: without this floor
// a view at 0 could shrink to a few subnormals, and rows per unit overflow.
inline constexpr double kOrbitMinPixelSpan = 1e-300;
// The largest width or height the engine accepts; a wider request is refused
// rather than allocating gigabytes.
inline constexpr int kOrbitMaxPixels = 16384;

// The logistic map's whole diagram; another map has its own
// (OrbitMapDomain), which the overloads below take.
inline constexpr OrbitView kOrbitDomain{0.0, kOrbitRLimit, 0.0, 1.0};

// Finite, 0 <= rMin < rMax <= 5 and 0 <= xMin < xMax <= 1.
bool IsValidOrbitView(const OrbitView& view);
// Finite, min below max each way, inside `domain`.
bool IsValidOrbitView(const OrbitView& view, const OrbitView& domain);
// A valid view, sizes of 1..kOrbitMaxPixels, and columns and rows wide enough
// for finite, precise scales: every view ClampOrbitView gives for that size,
// and none so narrow that its rows per unit or column step lose precision.
bool IsOrbitViewPrecise(const OrbitView& view, int width, int height);
bool IsOrbitViewPrecise(const OrbitView& view, int width, int height, const OrbitView& domain);

// The r of column `column`: rMin + (column + 0.5) * ((rMax - rMin) / width).
// The step is rounded once, so the centres are monotone in `column` (strictly
// so above the precision limit) and lie inside [rMin, rMax].
double OrbitColumnR(const OrbitView& view, int width, int column);
// The column whose interval holds r (rMax in the last column); -1 when r is
// outside [rMin, rMax] or NaN, or the view or width is invalid.
int OrbitColumnOf(const OrbitView& view, int width, double r);
// The x at the centre of row `row`: xMax - (row + 0.5) / scale, where scale is
// OrbitRowMap's.
double OrbitRowX(const OrbitView& view, int height, int row);
// The row that holds x; -1 when x is outside [xMin, xMax] or NaN, or the view
// or height is invalid.
int OrbitRowOf(const OrbitView& view, int height, double x);

// The x -> row mapping in the form the binning uses for every plotted value.
// For a valid view and a height of 1..kOrbitMaxPixels only.
struct OrbitRowMap {
    double xMin = 0;
    double xMax = 1;
    double scale = 1;  // rows per unit of x
    int lastRow = 0;

    OrbitRowMap(const OrbitView& view, int height)
        : xMin(view.xMin),
          xMax(view.xMax),
          scale(height / (view.xMax - view.xMin)),
          lastRow(height - 1) {}

    // -1 outside [xMin, xMax]; the range test comes first, so NaN and far-off
    // values never reach the conversion to int, and neither does a NaN or
    // infinite product of a view too narrow for its height (row 0 or the last).
    int Row(double x) const {
        if (!(x >= xMin && x <= xMax)) {
            return -1;
        }
        const double row = (xMax - x) * scale;
        if (!(row >= 0)) {
            return 0;
        }
        return row < lastRow ? static_cast<int>(row) : lastRow;
    }
};

// True when the view's columns (or rows) are at the minimum spacing: a further
// zoom in that direction would be refused.
bool IsOrbitRAtPrecisionLimit(const OrbitView& view, int width);
bool IsOrbitXAtPrecisionLimit(const OrbitView& view, int height);

// The nearest allowed view: min and max put in order, widened about their
// centre to the minimum spacing, then shifted (and if need be cut) to lie in
// the domain. A view with NaN or infinite edges, or a size outside
// 1..kOrbitMaxPixels, gives the default view.
OrbitView ClampOrbitView(const OrbitView& wanted, int width, int height);
// The same inside `domain` (a valid view at that size), which a view with NaN
// or infinite edges gets whole.
OrbitView ClampOrbitView(const OrbitView& wanted, int width, int height, const OrbitView& domain);

// The view of the pixel rectangle [left, right) x [top, bottom) (in either
// order), clamped. Nothing when the rectangle is narrower than one pixel in
// either direction: a click is not a zoom.
// Each of these three keeps the view inside `domain` when one is given (a
// map's, OrbitMapDomain), else inside the logistic map's.
std::optional<OrbitView> ZoomOrbitToPixels(const OrbitView& view, int width, int height, int left,
                                           int top, int right, int bottom,
                                           const std::optional<OrbitView>& domain = std::nullopt);
// r scaled by `factor` about `rAnchor` (factor < 1 zooms in), x unchanged.
OrbitView ZoomOrbitR(const OrbitView& view, int width, int height, double rAnchor, double factor,
                     const std::optional<OrbitView>& domain = std::nullopt);
// The view shifted by the given fractions of its span (r to the right, x up),
// kept inside the domain without changing its span.
OrbitView PanOrbitView(const OrbitView& view, int width, int height, double rFraction,
                       double xFraction, const std::optional<OrbitView>& domain = std::nullopt);

// The views zoomed out of, newest last: Backspace goes back, Home clears.
class OrbitViewHistory {
  public:
    void Push(const OrbitView& view) { m_views.push_back(view); }
    // The previous view, removed from the history; nothing when it is empty.
    std::optional<OrbitView> Back();
    void Clear() { m_views.clear(); }
    bool Empty() const { return m_views.empty(); }

  private:
    std::vector<OrbitView> m_views;
};

}  // namespace tarvel
