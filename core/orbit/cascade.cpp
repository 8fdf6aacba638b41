#include "cascade.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "cascade_limit.h"
#include "period_birth.h"
#include "superstable.h"

namespace tarvel {

namespace {

// More than any precision here reaches (superstable.h stops the sequence).
constexpr int kAllLevels = 64;
template <class Real>
Real Ulp(Real value) {
    const Real size = std::abs(value);
    return std::nextafter(size, std::numeric_limits<Real>::infinity()) - size;
}

// (x1 - x0) / (x2 - x1) with the errors of x0, x1 and x2 carried through to
// first order, and the division's own rounding.
template <class Real>
Estimate<Real> GapRatio(const Estimate<Real>& x0, const Estimate<Real>& x1,
                        const Estimate<Real>& x2) {
    const Real later = x2.value - x1.value;
    const Real ratio = (x1.value - x0.value) / later;
    const Real error = (x0.error + (1 + std::abs(ratio)) * x1.error + std::abs(ratio) * x2.error) /
                           std::abs(later) +
                       Ulp(ratio);
    return {ratio, std::isfinite(error) ? error : std::numeric_limits<Real>::infinity()};
}

// d_n at R_n with its error: the change of d_n over R_n's error, plus the
// noise of its 2^(n-1) steps, bounded by the change of g = f^(2^n)(1/2) - 1/2
// over R_n's error (R_n's error is g's noise seen in r). Both slopes are
// carried along the steps: x' = x(1 - x) + r(1 - 2x)x'.
template <class Real>
Estimate<Real> CycleOffsetAt(const Estimate<Real>& superstable, int n) {
    const Real r = superstable.value;
    const std::uint64_t half = std::uint64_t{1} << (n - 1);
    Real x = Real(0.5);
    Real slope = 0;
    Real offset = 0;
    Real offsetSlope = 0;
    for (std::uint64_t k = 0; k < 2 * half; ++k) {
        if (k == half) {
            offset = x - Real(0.5);
            offsetSlope = slope;
        }
        slope = x * (Real(1) - x) + r * (Real(1) - Real(2) * x) * slope;
        x = LogisticStep(r, x);
    }
    const Real error = (std::abs(offsetSlope) + std::abs(slope)) * superstable.error + Ulp(offset);
    return {offset, error};
}

// a / b with the errors of both carried through to first order.
template <class Real>
Estimate<Real> Quotient(const Estimate<Real>& a, const Estimate<Real>& b) {
    const Real quotient = a.value / b.value;
    const Real error =
        std::abs(quotient) * (a.error / std::abs(a.value) + b.error / std::abs(b.value)) +
        Ulp(quotient);
    return {quotient, std::isfinite(error) ? error : std::numeric_limits<Real>::infinity()};
}

template <class Real>
std::vector<Real> Values(const std::vector<Estimate<Real>>& estimates) {
    std::vector<Real> values;
    for (const Estimate<Real>& estimate : estimates) {
        values.push_back(estimate.value);
    }
    return values;
}

}  // namespace

template <class Real>
Cascade<Real> MeasureCascade(int count) {
    const Superstable<Real> found = FindSuperstable<Real>(count);
    const std::size_t levels = found.r.size();
    std::vector<Estimate<Real>> r;  // R_n
    const std::vector<Real> rErrors = NeighbourhoodMax(found.error);
    for (std::size_t n = 0; n < levels; ++n) {
        r.push_back({found.r[n], rErrors[n]});
    }
    const PeriodBirths<Real> born = FindPeriodBirths(found.r);
    std::vector<Estimate<Real>> births;  // r_n for n >= 1
    const std::vector<Real> birthErrors = NeighbourhoodMax(born.error);
    for (std::size_t i = 0; i < born.r.size(); ++i) {
        births.push_back({born.r[i], birthErrors[i]});
    }

    std::vector<Estimate<Real>> offsets;  // d_n for n >= 1
    for (std::size_t n = 1; n < levels; ++n) {
        offsets.push_back(CycleOffsetAt(r[n], static_cast<int>(n)));
    }
    std::vector<Estimate<Real>> deltas;  // delta_n for n >= 2
    for (std::size_t n = 2; n < levels; ++n) {
        deltas.push_back(GapRatio(r[n - 2], r[n - 1], r[n]));
    }
    std::vector<Estimate<Real>> alphas;  // alpha_n for n >= 1
    for (std::size_t i = 0; i + 1 < offsets.size(); ++i) {
        alphas.push_back(Quotient(offsets[i], offsets[i + 1]));
    }
    std::vector<Estimate<Real>> birthDeltas;  // delta_n of r_n for n >= 3
    for (std::size_t i = 2; i < births.size(); ++i) {
        birthDeltas.push_back(GapRatio(births[i - 2], births[i - 1], births[i]));
    }

    Cascade<Real> cascade;
    for (std::size_t n = 0; n < levels; ++n) {
        CascadeRow<Real> row;
        row.n = static_cast<int>(n);
        row.period = 1LL << n;
        row.r = r[n];
        if (n >= 2) {
            row.delta = deltas[n - 2];
        }
        if (n >= 1 && n - 1 < alphas.size()) {
            row.alpha = alphas[n - 1];
        }
        if (n >= 1 && n - 1 < births.size()) {
            row.birth = births[n - 1];
        }
        if (n >= 3 && n - 3 < birthDeltas.size()) {
            row.birthDelta = birthDeltas[n - 3];
        }
        cascade.rows.push_back(row);
    }
    cascade.rInfinity = CascadeLimit(found.r, Real(0));
    cascade.delta = CascadeLimit(Values(deltas), Real(0));
    cascade.alpha = CascadeLimit(Values(alphas), Real(0));
    return cascade;
}

template Cascade<double> MeasureCascade<double>(int count);
template Cascade<long double> MeasureCascade<long double>(int count);

const Cascade<long double>& WidestCascade() {
    // Where long double is double this is double's measurement.
    static const Cascade<long double> cascade = MeasureCascade<long double>(kAllLevels);
    return cascade;
}

}  // namespace tarvel
