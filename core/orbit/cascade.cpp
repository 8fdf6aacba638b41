#include "cascade.h"

#include <cstddef>
#include <limits>
#include <type_traits>

#include "superstable.h"

namespace tarvel {

namespace {

// More than any precision here reaches (superstable.h stops the sequence).
constexpr int kAllLevels = 64;
// How far the neighbours that judge a term reach (cascade_estimates.h): two
// places for delta_n and alpha_n, whose convergence is slow at first; one for
// the Aitken extrapolations.
constexpr std::size_t kTermReach = 2;
constexpr std::size_t kLimitReach = 1;
constexpr int kLimitErrorFactor = 2;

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
                             Widened(row.alpha)});
    }
    wide.rInfinity = Widened(cascade.rInfinity);
    wide.delta = Widened(cascade.delta);
    wide.alpha = Widened(cascade.alpha);
    return wide;
}

// The Aitken extrapolation of the sequence whose neighbours agree best. They
// converge much faster than the sequence, so the next ones judge it; its
// error is twice its larger distance from them, as it is picked as the best
// of several, and a neighbour that agrees with it by chance would otherwise
// make it look better than it is.
template <class Real>
std::optional<Estimate<Real>> BestLimit(const std::vector<Real>& sequence) {
    std::optional<Estimate<Real>> best =
        BestEstimate(NeighbourEstimates(AitkenExtrapolation(sequence), kLimitReach));
    if (best) {
        best->error *= kLimitErrorFactor;
    }
    return best;
}

}  // namespace

template <class Real>
Cascade<Real> MeasureCascade(int count) {
    const Superstable<Real> found = FindSuperstable<Real>(count);
    const std::vector<Real>& r = found.r;
    const std::vector<Real> rErrors = NeighbourhoodMax(found.error);
    const std::size_t levels = r.size();

    std::vector<Real> offsets;  // d_n for n >= 1
    for (std::size_t n = 1; n < levels; ++n) {
        offsets.push_back(CycleOffset(r[n], static_cast<int>(n)));
    }
    std::vector<Real> deltas;  // delta_n for n >= 2
    for (std::size_t n = 2; n < levels; ++n) {
        deltas.push_back((r[n - 1] - r[n - 2]) / (r[n] - r[n - 1]));
    }
    std::vector<Real> alphas;  // alpha_n for n >= 1
    for (std::size_t i = 0; i + 1 < offsets.size(); ++i) {
        alphas.push_back(offsets[i] / offsets[i + 1]);
    }
    const auto deltaEstimates = NeighbourEstimates(deltas, kTermReach);
    const auto alphaEstimates = NeighbourEstimates(alphas, kTermReach);

    Cascade<Real> cascade;
    for (std::size_t n = 0; n < levels; ++n) {
        CascadeRow<Real> row;
        row.n = static_cast<int>(n);
        row.period = 1LL << n;
        row.r = {r[n], rErrors[n]};
        if (n >= 2) {
            row.delta = deltaEstimates[n - 2];
        }
        if (n >= 1 && n - 1 < alphaEstimates.size()) {
            row.alpha = alphaEstimates[n - 1];
        }
        cascade.rows.push_back(row);
    }
    cascade.rInfinity = BestLimit(r);
    cascade.delta = BestLimit(deltas);
    cascade.alpha = BestLimit(alphas);
    return cascade;
}

template Cascade<double> MeasureCascade<double>(int count);
template Cascade<long double> MeasureCascade<long double>(int count);

CascadeArithmetic WidestCascadeArithmetic() {
    return {kWidestInLongDouble ? "long double" : "double",
            std::numeric_limits<WidestReal>::digits};
}

const Cascade<long double>& WidestCascade() {
    static const Cascade<long double> cascade = Widened(MeasureCascade<WidestReal>(kAllLevels));
    return cascade;
}

}  // namespace tarvel
