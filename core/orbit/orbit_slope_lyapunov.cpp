/*
 * Keeps each lane's product of absolute slopes as a mantissa and a separate power of two, so that
 * a long product neither overflows nor underflows. Add gives the batch keeper two callbacks, one
 * that adds a part of the steps and one that reads a lane's running sum of logarithms. Each run of
 * steps is first multiplied whole; if that is refused, it is redone slope by slope, which also
 * sets per-lane flags that stay set. Exponent and StandardError look at those flags before they
 * use the product.
 */
#include "orbit_slope_lyapunov.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include "std_compat.h"

#include "lane_math.h"
#include "orbit_double_bits.h"
#include "orbit_vectorise.h"

namespace tarvel {
namespace {

constexpr std::int64_t kExponentBias = 1023;
constexpr std::uint64_t kFieldMask = 0x7ff;
constexpr std::uint64_t kMagnitudeBits = ~(std::uint64_t{1} << 63);

// Slopes between 2^-60 and 2^60 (most are) are multiplied kRunSteps at a
// time before the product is taken apart: a mantissa in [1, 2) times
// kRunSteps of them stays a normal double, so nothing is lost but the
// roundings of the products. A run with a slope outside, zero, infinite or
// NaN, is taken again slope by slope.
constexpr int kRunSteps = 16;
constexpr double kRunLow = 0x1p-60;
constexpr double kRunHigh = 0x1p60;

// Works on a local copy of the mantissas and writes nothing back when it returns false, so the
// caller can take the same run again. At the limits, 16 slopes of 2^60 reach 2^960, still below
// the overflow at 2^1024.
TARVEL_WIDE_LANE_CLONES bool AddRun(const double* __restrict slopes, int steps,
                                    double* __restrict mantissas, std::int64_t* __restrict powers) {
    alignas(64) double product[kOrbitLanes];
    std::uint64_t outside = 0;
    for (int lane = 0; lane < kOrbitLanes; ++lane) {
        product[lane] = mantissas[lane];
    }
    for (int step = 0; step < steps; ++step) {
        const double* slope = slopes + step * kOrbitLanes;
        for (int lane = 0; lane < kOrbitLanes; ++lane) {
            const double size = std::abs(slope[lane]);
            // The flag is gathered without leaving the loop, which keeps the lanes free of
            // branches. NaN fails both comparisons and so counts as outside.
            outside |= lane_math::Both(size >= kRunLow, size <= kRunHigh) ? 0 : 1;
            product[lane] *= size;
        }
    }
    if (outside != 0) {
        return false;
    }
    for (int lane = 0; lane < kOrbitLanes; ++lane) {
        const auto bits = compat::bit_cast<std::uint64_t>(product[lane]);
        // The product is positive, so the shift yields the exponent field alone. A product of 12
        // is 1.5 * 2^3 with field 1026: 3 is added to the power and 1.5 is kept.
        powers[lane] += static_cast<std::int64_t>(bits >> kExponentShift) - kExponentBias;
        mantissas[lane] = compat::bit_cast<double>((bits & kMantissaBits) | kOneBits);
    }
    return true;
}

TARVEL_WIDE_LANE_CLONES void AddSlopes(const double* __restrict slopes, int steps,
                                       double* __restrict mantissas,
                                       std::int64_t* __restrict powers,
                                       std::uint64_t* __restrict vanished,
                                       std::uint64_t* __restrict infinite,
                                       std::uint64_t* __restrict undefined) {
    for (int step = 0; step < steps; ++step) {
        const double* slope = slopes + step * kOrbitLanes;
        for (int lane = 0; lane < kOrbitLanes; ++lane) {
            const std::uint64_t bits =
                compat::bit_cast<std::uint64_t>(slope[lane]) & kMagnitudeBits;
            const std::uint64_t field = bits >> kExponentShift;
            const std::uint64_t fraction = bits & kMantissaBits;
            // A field of 0 covers subnormals as well as zero, so both count as vanished.
            vanished[lane] |= field == 0 ? 1 : 0;
            infinite[lane] |= field == kFieldMask && fraction == 0 ? 1 : 0;
            undefined[lane] |= field == kFieldMask && fraction != 0 ? 1 : 0;
            // Two mantissas in [1, 2): their product is in [1, 4), exact in
            // its power of two.
            const auto product = compat::bit_cast<std::uint64_t>(
                mantissas[lane] * compat::bit_cast<double>(fraction | kOneBits));
            // One bias belongs to the slope's field, the other to the product's. Mantissa 1.5 and
            // slope 3 (1.5 * 2^1) give the product 2.25, so 1024 + 1024 - 2046 adds 2 and leaves
            // 1.125: 1.125 * 4 = 4.5.
            powers[lane] += static_cast<std::int64_t>(field) +
                            static_cast<std::int64_t>(product >> kExponentShift) -
                            2 * kExponentBias;
            mantissas[lane] = compat::bit_cast<double>((product & kMantissaBits) | kOneBits);
        }
    }
}

}  // namespace

OrbitSlopeLyapunov::OrbitSlopeLyapunov(std::int64_t plannedSteps) : m_batches(plannedSteps) {
    for (int lane = 0; lane < kOrbitLanes; ++lane) {
        // Mantissa 1 with power 0 is the empty product, whose logarithm is 0.
        m_mantissa[lane] = 1;
        m_powersOfTwo[lane] = 0;
        m_vanished[lane] = 0;
        m_infinite[lane] = 0;
        m_undefined[lane] = 0;
    }
}

void OrbitSlopeLyapunov::Add(const double* slopes, int steps) {
    m_batches.Feed(
        m_count, steps,
        [&](int first, int part) {
            AddInBatch(slopes + static_cast<std::ptrdiff_t>(first) * kOrbitLanes, part);
        },
        [this](int lane) {
            // The sum of ln|slope| so far, not yet divided by the number of steps.
            return static_cast<double>(m_powersOfTwo[lane]) * std::numbers::ln2 +
                   std::log(m_mantissa[lane]);
        });
}

void OrbitSlopeLyapunov::AddInBatch(const double* slopes, int steps) {
    for (int done = 0; done < steps; done += kRunSteps) {
        const int run = std::min(kRunSteps, steps - done);
        const double* first = slopes + static_cast<std::ptrdiff_t>(done) * kOrbitLanes;
        if (!AddRun(first, run, m_mantissa, m_powersOfTwo)) {
            AddSlopes(first, run, m_mantissa, m_powersOfTwo, m_vanished, m_infinite, m_undefined);
        }
    }
    m_count += steps;
}

bool OrbitSlopeLyapunov::IsFinite(int lane) const {
    return (m_vanished[lane] | m_infinite[lane] | m_undefined[lane]) == 0;
}

double OrbitSlopeLyapunov::Exponent(int lane) const {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    // Must come before the single tests below: a lane with both a vanished and an infinite slope
    // has no defined sum and would otherwise return -infinity.
    if (m_count == 0 || m_undefined[lane] != 0 || (m_vanished[lane] & m_infinite[lane]) != 0) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (m_vanished[lane] != 0) {
        return -kInfinity;
    }
    if (m_infinite[lane] != 0) {
        return kInfinity;
    }
    return (static_cast<double>(m_powersOfTwo[lane]) * std::numbers::ln2 +
            std::log(m_mantissa[lane])) /
           static_cast<double>(m_count);
}

double OrbitSlopeLyapunov::StandardError(int lane) const {
    if (!IsFinite(lane)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return m_batches.StandardError(lane);
}

double CycleSlopeLyapunov(const double* slopes, int period, int stride) {
    // One logarithm per kCycleRun slopes while their product stays a normal,
    // finite double; otherwise one per slope (log 0 = -inf, log inf = +inf).
    constexpr int kCycleRun = 8;
    const auto size = [&](int i) {
        return std::abs(slopes[static_cast<std::ptrdiff_t>(i) * stride]);
    };
    double sum = 0;
    for (int first = 0; first < period; first += kCycleRun) {
        const int end = std::min(period, first + kCycleRun);
        double product = 1;
        for (int i = first; i < end; ++i) {
            product *= size(i);
        }
        // NaN fails this test too and takes the slower path. Eight slopes of 1e-50 underflow to a
        // product of 0, yet their logarithms still add up to about -921.
        if (product >= std::numeric_limits<double>::min() &&
            product <= std::numeric_limits<double>::max()) {
            sum += std::log(product);
        } else {
            for (int i = first; i < end; ++i) {
                sum += std::log(size(i));
            }
        }
    }
    // `period` must be positive; 0 would give 0 / 0, a NaN.
    return sum / period;
}

}  // namespace tarvel
