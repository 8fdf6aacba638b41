#include "cascade.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "cascade_assembly.h"
#include "period_birth.h"
#include "superstable.h"

namespace tarvel {

namespace {

// More than any precision here reaches (superstable.h stops the sequence).
constexpr int kAllLevels = 64;

// See WidestCascadeArithmetic().
constexpr bool kWidestInLongDouble = std::numeric_limits<long double>::digits == 64;
using WidestReal = std::conditional_t<kWidestInLongDouble, long double, double>;

template <class Real>
std::optional<Estimate<long double>> Widened(const std::optional<Estimate<Real>>& estimate) {
    if (!estimate) {
        return std::nullopt;
    }
    return Estimate<long double>{estimate->value, estimate->error};
}

template <class Real>
Cascade<long double> Widened(const Cascade<Real>& cascade) {
    Cascade<long double> wide;
    for (const CascadeRow<Real>& row : cascade.rows) {
        wide.rows.push_back({row.n, row.period, *Widened(std::optional(row.r)), Widened(row.delta),
                             Widened(row.alpha), Widened(row.birth), Widened(row.birthDelta)});
    }
    wide.rInfinity = Widened(cascade.rInfinity);
    wide.delta = Widened(cascade.delta);
    wide.alpha = Widened(cascade.alpha);
    return wide;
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
    const Real error =
        (std::abs(offsetSlope) + std::abs(slope)) * superstable.error + UlpOfSize(offset);
    return {offset, error};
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
    return AssembleCascade<Real>({r, offsets, births}, LimitFloor::Agreement);
}

template Cascade<double> MeasureCascade<double>(int count);
template Cascade<long double> MeasureCascade<long double>(int count);

CascadeArithmetic WidestCascadeArithmetic() {
    return {kWidestInLongDouble ? "long double" : "double",
            std::numeric_limits<WidestReal>::digits};
}

Cascade<long double> WidenedCascade(const Cascade<double>& cascade) {
    return Widened(cascade);
}

const Cascade<long double>& WidestCascade() {
    static const Cascade<long double> cascade = Widened(MeasureCascade<WidestReal>(kAllLevels));
    return cascade;
}

}  // namespace tarvel
