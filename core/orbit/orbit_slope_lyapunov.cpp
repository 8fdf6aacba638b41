#include "orbit_slope_lyapunov.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>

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
            outside |= lane_math::Both(size >= kRunLow, size <= kRunHigh) ? 0 : 1;
            product[lane] *= size;
        }
    }
    if (outside != 0) {
        return false;
    }
    for (int lane = 0; lane < kOrbitLanes; ++lane) {
        const auto bits = std::bit_cast<std::uint64_t>(product[lane]);
        powers[lane] += static_cast<std::int64_t>(bits >> kExponentShift) - kExponentBias;
        mantissas[lane] = std::bit_cast<double>((bits & kMantissaBits) | kOneBits);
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
            const std::uint64_t bits = std::bit_cast<std::uint64_t>(slope[lane]) & kMagnitudeBits;
            const std::uint64_t field = bits >> kExponentShift;
            const std::uint64_t fraction = bits & kMantissaBits;
            vanished[lane] |= field == 0 ? 1 : 0;
            infinite[lane] |= field == kFieldMask && fraction == 0 ? 1 : 0;
            undefined[lane] |= field == kFieldMask && fraction != 0 ? 1 : 0;
            // Two mantissas in [1, 2): their product is in [1, 4), exact in
            // its power of two.
            const auto product = std::bit_cast<std::uint64_t>(
                mantissas[lane] * std::bit_cast<double>(fraction | kOneBits));
            powers[lane] += static_cast<std::int64_t>(field) +
                            static_cast<std::int64_t>(product >> kExponentShift) -
                            2 * kExponentBias;
            mantissas[lane] = std::bit_cast<double>((product & kMantissaBits) | kOneBits);
        }
    }
}

}  // namespace

OrbitSlopeLyapunov::OrbitSlopeLyapunov() {
    for (int lane = 0; lane < kOrbitLanes; ++lane) {
        m_mantissa[lane] = 1;
        m_powersOfTwo[lane] = 0;
        m_vanished[lane] = 0;
        m_infinite[lane] = 0;
        m_undefined[lane] = 0;
    }
}

void OrbitSlopeLyapunov::Add(const double* slopes, int steps) {
    for (int done = 0; done < steps; done += kRunSteps) {
        const int run = std::min(kRunSteps, steps - done);
        const double* first = slopes + static_cast<std::ptrdiff_t>(done) * kOrbitLanes;
        if (!AddRun(first, run, m_mantissa, m_powersOfTwo)) {
            AddSlopes(first, run, m_mantissa, m_powersOfTwo, m_vanished, m_infinite, m_undefined);
        }
    }
    m_count += steps;
}

double OrbitSlopeLyapunov::Exponent(int lane) const {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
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

}  // namespace tarvel
