#include "map_cascade.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

#include "cascade_estimates.h"
#include "cascade_limit.h"
#include "newton_root.h"

namespace tarvel {

namespace {

// How far the neighbours that judge delta_n and alpha_n reach, as for the
// logistic map.
constexpr std::size_t kTermReach = 2;
// The least error of delta and alpha, in ulps.
constexpr int kRatioUlps = 4;

}  // namespace

template <class Real>
MapCascade<Real> MeasureMapCascade(const UnimodalMap& map, int count) {
    MapCascade<Real> measured;
    if (map.Kind() == MapKind::Logistic) {
        measured.cascade = MeasureCascade<Real>(count);
        measured.end = static_cast<int>(measured.cascade.rows.size()) < count
                           ? CascadeEnd::PrecisionLimit
                           : CascadeEnd::Reached;
        return measured;
    }
    const MapSuperstable<Real> found = FindMapSuperstable<Real>(map, count);
    measured.end = found.end;
    const std::vector<Real>& r = found.r;
    const std::vector<Real> rErrors = NeighbourhoodMax(found.error);
    const std::size_t levels = r.size();

    std::vector<Real> offsets;  // d_n for n >= 1
    for (std::size_t n = 1; n < levels; ++n) {
        offsets.push_back(MapCycleOffset(map, r[n], static_cast<int>(n)));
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

    Cascade<Real>& cascade = measured.cascade;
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
    // The limits are no better than the terms: R_n's largest rounding error,
    // and a few ulps of delta and alpha, ratios of differences.
    const Real rError =
        rErrors.empty() ? Real(0) : *std::max_element(rErrors.begin(), rErrors.end());
    const auto ratioLimit = [](const std::vector<Real>& ratios) {
        std::optional<Estimate<Real>> limit = CascadeLimit(ratios, Real(0));
        if (limit) {
            limit->error =
                std::max(limit->error, Real(kRatioUlps) * UlpAbove(std::abs(limit->value)));
        }
        return limit;
    };
    cascade.rInfinity = CascadeLimit(r, rError);
    cascade.delta = ratioLimit(deltas);
    cascade.alpha = ratioLimit(alphas);
    return measured;
}

template MapCascade<double> MeasureMapCascade<double>(const UnimodalMap& map, int count);
template MapCascade<long double> MeasureMapCascade<long double>(const UnimodalMap& map, int count);

}  // namespace tarvel
