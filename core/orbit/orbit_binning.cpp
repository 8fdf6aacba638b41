#include "orbit_binning.h"

#include <algorithm>
#include <cstddef>

#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

#include "orbit_vectorise.h"
#include "std_compat.h"

namespace tarvel {
namespace {

// Steps whose pixels are found in one pass before they are counted: their
// places (4 KB) stay in the first-level cache for the counting.
constexpr int kPassSteps = 32;
constexpr int kCountLanes = 8;
static_assert(kOrbitLanes % kCountLanes == 0);

#if defined(__wasm_simd128__)
// The portable FindPixels (below), written in WebAssembly's 128-bit SIMD:
// emscripten's compiler vectorises the portable loop but converts its rows to
// integers lane by lane and widens and narrows the masks between them, where
// one instruction converts two rows; so the binning takes a fifth less time. The
// same operations in the same order: f64x2.pmin(a, b) is b < a ? b : a, as
// std::min(a, b); a row converted is at least 0 and at most the last row,
// so the conversion's saturation never acts.
void FindPixels(const double* __restrict values, int steps, const OrbitRowMap& map,
                const std::int32_t* columnStart, const std::int64_t* hasColumn,
                std::int32_t* __restrict at, std::uint64_t* __restrict notCounted) {
    const v128_t xMin = wasm_f64x2_splat(map.xMin);
    const v128_t xMax = wasm_f64x2_splat(map.xMax);
    const v128_t scale = wasm_f64x2_splat(map.scale);
    const v128_t lastRow = wasm_f64x2_splat(static_cast<double>(map.lastRow));
    const v128_t one = wasm_i64x2_splat(1);
    for (int step = 0; step < steps; ++step) {
        const int first = step * kOrbitLanes;
        for (int lane = 0; lane < kOrbitLanes; lane += 2) {
            const v128_t x = wasm_v128_load(values + first + lane);
            const v128_t counted =
                wasm_v128_and(wasm_v128_and(wasm_f64x2_ge(x, xMin), wasm_f64x2_le(x, xMax)),
                              wasm_v128_load(hasColumn + lane));
            const v128_t row =
                wasm_f64x2_pmin(lastRow, wasm_f64x2_mul(wasm_f64x2_sub(xMax, x), scale));
            const v128_t rows = wasm_i32x4_trunc_sat_f64x2_zero(wasm_v128_and(row, counted));
            wasm_v128_store64_lane(at + first + lane,
                                   wasm_i32x4_add(rows, wasm_v128_load64_zero(columnStart + lane)),
                                   0);
            wasm_v128_store(notCounted + lane, wasm_i64x2_add(wasm_v128_load(notCounted + lane),
                                                              wasm_i64x2_add(counted, one)));
        }
    }
}
#else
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
#endif

}  // namespace

OrbitBinner::OrbitBinner(const OrbitView& view, int height)
    : m_rows(view, height), m_height(height) {}

void OrbitBinner::Start(std::uint32_t* counts, int lanes) {
    m_counts = counts;
    for (int lane = 0; lane < kOrbitLanes; ++lane) {
        const bool hasColumn = lane < lanes;
        m_columnStart[lane] = hasColumn ? lane * m_height : 0;
        m_hasColumn[lane] = hasColumn ? -1 : 0;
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
