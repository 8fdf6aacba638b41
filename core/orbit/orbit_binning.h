#pragma once
// The binning of the orbit diagram: each plotted value adds one to its pixel.

#include <cstdint>

#include "orbit_lanes.h"
#include "orbit_view.h"

namespace tarvel {

// Counts the plotted values of one block of lanes at a time into the block's
// columns, with no branch on where a value falls: a value outside the view
// (NaN included), or of a lane without a column, adds one to row 0 of its
// column (of the first column for a lane without one) like any other, and the
// binner keeps count of those adds and takes them back when the block ends.
class OrbitBinner {
  public:
    // For a valid view and a height of 1..kOrbitMaxPixels.
    OrbitBinner(const OrbitView& view, int height);

    // Starts a block whose first `lanes` lanes (1..kOrbitLanes) have columns,
    // counts[lane * height + row] with the row OrbitRowMap::Row gives: each
    // value in the view adds one there.
    void Start(std::uint32_t* counts, int lanes);
    // Counts `steps` values of every lane, laid out as RecordOrbitLanes stores
    // them (a row of kOrbitLanes per step).
    void Add(const double* values, int steps);
    // Takes back the adds of values that were not to be counted. The counts
    // are right from here on, and not before.
    void Finish();

  private:
    OrbitRowMap m_rows;
    int m_height;
    std::uint32_t* m_counts = nullptr;
    alignas(64) std::int32_t m_columnStart[kOrbitLanes] = {};
    alignas(64) std::int64_t m_hasColumn[kOrbitLanes] = {};  // all ones or 0: a mask
    alignas(64) std::uint64_t m_notCounted[kOrbitLanes] = {};
};

}  // namespace tarvel
