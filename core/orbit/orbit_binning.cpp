#include "orbit_binning.h"

#include <algorithm>
#include <cstddef>

#include "orbit_vectorise.h"
#include "std_compat.h"

namespace tarvel {
namespace {

// Steps whose pixels are found in one pass before they are counted: their
// places (4 KB) stay in the first-level cache for the counting.
constexpr int kPassSteps = 32;
constexpr int kCountLanes = 8;
static_assert(kOrbitLanes % kCountLanes == 0);

// Where each value of `steps` steps adds one: OrbitRowMap::Row with selects
// instead of branches, so that the compiler vectorises it; row 0 for a value
// not to be counted, which `notCounted` counts per lane. The row is Row's
// truncation and cap at the last row in the other order (the same for a
// whole-number cap), so what is converted to int is always in range: the cap
// is written so that it also takes the place of a NaN or infinite product.
TARVEL_LANE_CLONES void FindPixels(const double* __restrict values, int steps,
                                   const OrbitRowMap& map, const std::int32_t* columnStart,
                                   const std::int64_t* hasColumn, std::int32_t* __restrict at,
                                   std::uint64_t* __restrict notCounted) {
    const double xMin = map.xMin;
    const double xMax = map.xMax;
    const double scale = map.scale;
    const auto lastRow = static_cast<double>(map.lastRow);
    for (int step = 0; step < steps; ++step) {
        const int first = step * kOrbitLanes;
        for (int lane = 0; lane < kOrbitLanes; ++lane) {
            const double x = values[first + lane];
            const std::uint64_t counted =
                std::uint64_t{0} -
                static_cast<std::uint64_t>((x >= xMin) & (x <= xMax) & (hasColumn[lane] != 0));
            const double row = std::min(lastRow, (xMax - x) * scale);
            const double kept =
                compat::bit_cast<double>(compat::bit_cast<std::uint64_t>(row) & counted);
            at[first + lane] = columnStart[lane] + static_cast<std::int32_t>(kept);
            notCounted[lane] += counted + 1;  // all ones + 1 = 0
        }
    }
}

}  // namespace

OrbitBinner::OrbitBinner(const OrbitView& view, int height)
    : m_rows(view, height), m_height(height) {}

void OrbitBinner::Start(std::uint32_t* counts, int lanes) {
    m_counts = counts;
    for (int lane = 0; lane < kOrbitLanes; ++lane) {
        const bool hasColumn = lane < lanes;
        m_columnStart[lane] = hasColumn ? lane * m_height : 0;
        m_hasColumn[lane] = hasColumn ? 1 : 0;
        m_notCounted[lane] = 0;
    }
}

void OrbitBinner::Add(const double* values, int steps) {
    std::uint32_t* counts = m_counts;
    alignas(64) std::int32_t at[kPassSteps * kOrbitLanes];
    for (int done = 0; done < steps; done += kPassSteps) {
        const int pass = std::min(kPassSteps, steps - done);
        FindPixels(values + static_cast<std::ptrdiff_t>(done) * kOrbitLanes, pass, m_rows,
                   m_columnStart, m_hasColumn, at, m_notCounted);
        // Eight columns at a time, lane-inner: consecutive adds go to
        // different columns, so a column stuck on one pixel does not wait on
        // its own count, and the eight columns' counts (22 KB at 700 rows)
        // stay in the first-level cache.
        for (int group = 0; group < kOrbitLanes; group += kCountLanes) {
            for (int step = 0; step < pass; ++step) {
                const std::int32_t* place = at + step * kOrbitLanes + group;
                TARVEL_UNROLL_LANES
                for (int lane = 0; lane < kCountLanes; ++lane) {
                    ++counts[place[lane]];
                }
            }
        }
    }
}

void OrbitBinner::Finish() {
    // Unsigned arithmetic: exact even where an add wrapped a count around.
    for (int lane = 0; lane < kOrbitLanes; ++lane) {
        m_counts[m_columnStart[lane]] -= static_cast<std::uint32_t>(m_notCounted[lane]);
    }
}

}  // namespace tarvel
