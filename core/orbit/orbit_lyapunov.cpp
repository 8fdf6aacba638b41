#include "orbit_lyapunov.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

#include "orbit_double_bits.h"
#include "orbit_vectorise.h"
#include "std_compat.h"

namespace tarvel {
namespace {

constexpr std::int64_t kExponentBias = 1023;

// The product is taken apart after runs of kRunSteps factors rather than
// after every one. Scaling by a power of two commutes with rounding while the
// products stay normal doubles, so a run gives the mantissa and the sum of
// exponents that taking the product apart at every factor gives, bit for bit.
// The factors of recorded values (in [0, 1]) of lanes with |r| <= 5 are below
// 8 = 2^3, so:
//  - a mantissa below 2 times kRunSteps factors stays below
//    2^(1 + 3 kRunSteps): no run overflows;
//  - a product that fell below the smallest normal double, 2^-1022, on the
//    way (and so lost bits) ends below 2^(-1022 + 3 kRunSteps + 1), since the
//    roundings on the way add far less than that: a run that ends at or
//    above it is exact.
// When a run ends lower (so small a product only comes from tiny r or from
// factors near zero, as at a superstable cycle) or is not finite (NaN values),
// the whole group is taken again factor by factor, exactly as before.
constexpr int kRunSteps = 64;
constexpr std::uint64_t kLowestExactField = 1 + 3 * kRunSteps + 1;
constexpr std::uint64_t kInfiniteField = 0x7ff;
constexpr double kLargestRunRate = 5;

// One factor: below 5 for |r| <= 5 and a value in [0, 1].
inline double Factor(double rate, double value) {
    return std::abs(rate * (1 - 2 * value));
}

// ln m for a mantissa m in [1, 2), as 2 atanh(s) with s = (m - 1) / (m + 1)
// below 1/3, to within 1e-7: the batch means only feed an error estimate, and
// unlike std::log this vectorises over the lanes.
inline double LogOfMantissa(double m) {
    const double s = (m - 1) / (m + 1);
    const double s2 = s * s;
    return 2 * s *
           (1 + s2 * (1.0 / 3 + s2 * (1.0 / 5 + s2 * (1.0 / 7 + s2 * (1.0 / 9 + s2 / 11)))));
}

// Sixteen lanes at a time, held in locals: few enough to stay in registers,
// and enough independent products (four vectors) to hide the multiply's
// latency.
constexpr int kGroup = 16;
static_assert(kOrbitLanes % kGroup == 0);

struct GroupState {
    double mantissa[kGroup];
    std::int64_t fields[kGroup];
    std::uint64_t vanished[kGroup];
};

// `steps` factors of one group, the product taken apart after each: its
// exponent field is the power of two to carry over, and a field of 0 (zero or
// subnormal) marks the lane as vanished.
TARVEL_LANE_CLONES void AddFactorByFactor(const double* rate, const double* values, int steps,
                                          GroupState& state) {
    for (int step = 0; step < steps; ++step) {
        const double* value = values + step * kOrbitLanes;
        TARVEL_UNROLL_LANES
        for (int lane = 0; lane < kGroup; ++lane) {
            const auto bits = compat::bit_cast<std::uint64_t>(state.mantissa[lane] *
                                                              Factor(rate[lane], value[lane]));
            const std::uint64_t field = bits >> kExponentShift;
            state.fields[lane] += static_cast<std::int64_t>(field);
            state.vanished[lane] |= (field - 1) >> 63;
            state.mantissa[lane] = compat::bit_cast<double>((bits & kMantissaBits) | kOneBits);
        }
    }
}

// `steps` factors of one group, the product taken apart after each run of
// kRunSteps; false, with `state` untouched, when a run is not exact.
TARVEL_LANE_CLONES bool AddFactorsInRuns(const double* rate, const double* values, int steps,
                                         GroupState& state) {
    double mantissa[kGroup];
    std::int64_t fields[kGroup];
    std::memcpy(mantissa, state.mantissa, sizeof mantissa);
    std::memcpy(fields, state.fields, sizeof fields);
    std::uint64_t inexact = 0;
    for (int done = 0; done < steps; done += kRunSteps) {
        const int run = std::min(kRunSteps, steps - done);
        double product[kGroup];
        std::memcpy(product, mantissa, sizeof product);
        for (int step = done; step < done + run; ++step) {
            const double* value = values + step * kOrbitLanes;
            TARVEL_UNROLL_LANES
            for (int lane = 0; lane < kGroup; ++lane) {
                product[lane] *= Factor(rate[lane], value[lane]);
            }
        }
        // The run's field stands for `run` fields, each biased once.
        const auto carried = kExponentBias * (run - 1);
        TARVEL_UNROLL_LANES
        for (int lane = 0; lane < kGroup; ++lane) {
            const auto bits = compat::bit_cast<std::uint64_t>(product[lane]);
            const std::uint64_t field = bits >> kExponentShift;
            inexact |= static_cast<std::uint64_t>(field < kLowestExactField) |
                       static_cast<std::uint64_t>(field >= kInfiniteField);
            fields[lane] += static_cast<std::int64_t>(field) + carried;
            mantissa[lane] = compat::bit_cast<double>((bits & kMantissaBits) | kOneBits);
        }
    }
    if (inexact != 0) {
        return false;
    }
    std::memcpy(state.mantissa, mantissa, sizeof mantissa);
    std::memcpy(state.fields, fields, sizeof fields);
    return true;
}

void AddFactors(const double* r, const double* values, int steps, double* mantissas,
                std::int64_t* exponentFields, std::uint64_t* vanishedLanes) {
    for (int first = 0; first < kOrbitLanes; first += kGroup) {
        GroupState state;
        std::memcpy(state.mantissa, mantissas + first, sizeof state.mantissa);
        std::memcpy(state.fields, exponentFields + first, sizeof state.fields);
        std::memcpy(state.vanished, vanishedLanes + first, sizeof state.vanished);
        bool ratesBounded = true;
        for (int lane = first; lane < first + kGroup; ++lane) {
            ratesBounded = ratesBounded && std::abs(r[lane]) <= kLargestRunRate;
        }
        if (!ratesBounded || !AddFactorsInRuns(r + first, values + first, steps, state)) {
            AddFactorByFactor(r + first, values + first, steps, state);
        }
        std::memcpy(mantissas + first, state.mantissa, sizeof state.mantissa);
        std::memcpy(exponentFields + first, state.fields, sizeof state.fields);
        std::memcpy(vanishedLanes + first, state.vanished, sizeof state.vanished);
    }
}

}  // namespace

OrbitLyapunov::OrbitLyapunov(std::int64_t plannedSteps) : m_batches(plannedSteps) {
    for (int lane = 0; lane < kOrbitLanes; ++lane) {
        m_mantissa[lane] = 1;
        m_exponentFields[lane] = 0;
        m_vanished[lane] = 0;
    }
}

void OrbitLyapunov::Add(const double* r, const double* values, int steps) {
    m_batches.Feed(
        m_count, steps,
        [&](int first, int part) {
            AddInBatch(r, values + static_cast<std::ptrdiff_t>(first) * kOrbitLanes, part);
        },
        [this](int lane) {
            // The batches only feed an error estimate: the vectorised
            // logarithm serves.
            const auto bias = static_cast<double>(kExponentBias * m_count);
            return (static_cast<double>(m_exponentFields[lane]) - bias) * std::numbers::ln2 +
                   LogOfMantissa(m_mantissa[lane]);
        });
}

void OrbitLyapunov::AddInBatch(const double* r, const double* values, int steps) {
    AddFactors(r, values, steps, m_mantissa, m_exponentFields, m_vanished);
    m_count += steps;
}

double OrbitLyapunov::LogSum(int lane) const {
    const auto powersOfTwo = static_cast<double>(m_exponentFields[lane] - kExponentBias * m_count);
    return powersOfTwo * std::numbers::ln2 + std::log(m_mantissa[lane]);
}

double OrbitLyapunov::Exponent(int lane) const {
    if (m_count == 0) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (m_vanished[lane] != 0) {
        return -std::numeric_limits<double>::infinity();
    }
    return LogSum(lane) / static_cast<double>(m_count);
}

double OrbitLyapunov::StandardError(int lane) const {
    if (m_vanished[lane] != 0) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return m_batches.StandardError(lane);
}

double CycleLyapunov(double r, const double* values, int period, int stride) {
    // One logarithm per kCycleRun factors, whose product stays a normal
    // double (a factor is below 5) unless some are tiny; those are taken one
    // by one (a zero factor gives -infinity).
    constexpr int kCycleRun = 8;
    const auto factor = [&](int i) {
        return Factor(r, values[static_cast<std::ptrdiff_t>(i) * stride]);
    };
    double sum = 0;
    for (int first = 0; first < period; first += kCycleRun) {
        const int end = std::min(period, first + kCycleRun);
        double product = 1;
        for (int i = first; i < end; ++i) {
            product *= factor(i);
        }
        if (product >= std::numeric_limits<double>::min()) {
            sum += std::log(product);
        } else {
            for (int i = first; i < end; ++i) {
                sum += std::log(factor(i));
            }
        }
    }
    return sum / period;
}

}  // namespace tarvel
