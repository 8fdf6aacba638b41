#include "orbit_lyapunov.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

#include "orbit_vectorise.h"

namespace tarvel {
namespace {

constexpr std::uint64_t kMantissaBits = 0x000fffffffffffff;
constexpr std::uint64_t kOneBits = 0x3ff0000000000000;
constexpr int kExponentShift = 52;
constexpr std::int64_t kExponentBias = 1023;

// Eight lanes at a time, held in locals: few enough to stay in registers,
// and enough independent products to hide the multiply's latency.
TARVEL_LANE_CLONES void AddFactors(const double* r, const double* values, int steps,
                                   double* mantissas, std::int64_t* exponentFields,
                                   std::uint64_t* vanishedLanes) {
    constexpr int kGroup = 8;
    static_assert(kOrbitLanes % kGroup == 0);
    for (int first = 0; first < kOrbitLanes; first += kGroup) {
        double mantissa[kGroup];
        std::int64_t fields[kGroup];
        std::uint64_t vanished[kGroup];
        double rate[kGroup];
        std::memcpy(mantissa, mantissas + first, sizeof mantissa);
        std::memcpy(fields, exponentFields + first, sizeof fields);
        std::memcpy(vanished, vanishedLanes + first, sizeof vanished);
        std::memcpy(rate, r + first, sizeof rate);
        for (int step = 0; step < steps; ++step) {
            const double* value = values + step * kOrbitLanes + first;
            TARVEL_UNROLL_LANES
            for (int lane = 0; lane < kGroup; ++lane) {
                // The factor is below 5 and the mantissa below 2, so the
                // product never overflows; it is taken apart at once, every
                // step, so its exponent field is the power of two to carry
                // over. A field of 0 (zero or subnormal) marks the lane as
                // vanished.
                const double factor = std::abs(rate[lane] * (1 - 2 * value[lane]));
                const auto bits = std::bit_cast<std::uint64_t>(mantissa[lane] * factor);
                const std::uint64_t field = bits >> kExponentShift;
                fields[lane] += static_cast<std::int64_t>(field);
                vanished[lane] |= (field - 1) >> 63;
                mantissa[lane] = std::bit_cast<double>((bits & kMantissaBits) | kOneBits);
            }
        }
        std::memcpy(mantissas + first, mantissa, sizeof mantissa);
        std::memcpy(exponentFields + first, fields, sizeof fields);
        std::memcpy(vanishedLanes + first, vanished, sizeof vanished);
    }
}

}  // namespace

OrbitLyapunov::OrbitLyapunov() {
    for (int lane = 0; lane < kOrbitLanes; ++lane) {
        m_mantissa[lane] = 1;
        m_exponentFields[lane] = 0;
        m_vanished[lane] = 0;
    }
}

void OrbitLyapunov::Add(const double* r, const double* values, int steps) {
    AddFactors(r, values, steps, m_mantissa, m_exponentFields, m_vanished);
    m_count += steps;
}

double OrbitLyapunov::Exponent(int lane) const {
    if (m_count == 0) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (m_vanished[lane] != 0) {
        return -std::numeric_limits<double>::infinity();
    }
    const auto powersOfTwo = static_cast<double>(m_exponentFields[lane] - kExponentBias * m_count);
    return (powersOfTwo * std::numbers::ln2 + std::log(m_mantissa[lane])) /
           static_cast<double>(m_count);
}

}  // namespace tarvel
