/*
 * Turns measured terms into table rows and three limits. Neighbouring terms are first combined
 * into lists of ratios, and the rows then pick from these lists by n. R_n and its delta and alpha
 * lists also feed the extrapolated limits, while the ratios of the births appear in the rows only.
 * The lists start at different n, so the index offsets in the row loop must match the loops that
 * fill them.
 */
#include "cascade_assembly.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

#include "cascade_limit.h"

namespace tarvel {

namespace {

// The least error of delta and alpha under LimitFloor::TermErrors, in ulps.
constexpr int kRatioLimitUlps = 4;

template <class Real>
std::vector<Real> Values(const std::vector<Estimate<Real>>& estimates) {
    std::vector<Real> values;
    for (const Estimate<Real>& estimate : estimates) {
        values.push_back(estimate.value);
    }
    return values;
}

template <class Real>
std::optional<Estimate<Real>> RatioLimit(const std::vector<Estimate<Real>>& ratios,
                                         LimitFloor floor) {
    std::optional<Estimate<Real>> limit = CascadeLimit(Values(ratios), Real(0));
    if (limit && floor == LimitFloor::TermErrors) {
        // This floor scales with the limit itself, so it can be applied only once the limit is
        // known.
        limit->error = std::max(limit->error, Real(kRatioLimitUlps) * UlpOfSize(limit->value));
    }
    return limit;
}

}  // namespace

template <class Real>
Cascade<Real> AssembleCascade(const CascadeTerms<Real>& terms, LimitFloor floor) {
    const std::vector<Estimate<Real>>& r = terms.superstable;
    const std::size_t levels = r.size();
    std::vector<Estimate<Real>> deltas;  // delta_n for n >= 2
    for (std::size_t n = 2; n < levels; ++n) {
        deltas.push_back(GapRatio(r[n - 2], r[n - 1], r[n]));
    }
    std::vector<Estimate<Real>> alphas;  // alpha_n for n >= 1
    // Written as i + 1 < size because size - 1 would wrap around for an empty list.
    for (std::size_t i = 0; i + 1 < terms.offsets.size(); ++i) {
        alphas.push_back(Quotient(terms.offsets[i], terms.offsets[i + 1]));
    }
    const std::vector<Estimate<Real>>& births = terms.births;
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
        // No size check is needed: the loop above makes levels - 2 ratios, the last for n = levels
        // - 1.
        if (n >= 2) {
            row.delta = deltas[n - 2];
        }
        // Four offsets give three alphas, for rows 1 to 3; later rows stay empty. The test n >= 1
        // comes first because n - 1 is unsigned.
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
    // Stays zero under Agreement, so the errors of the terms do not limit R_inf there.
    Real rFloor = 0;
    if (floor == LimitFloor::TermErrors) {
        for (const Estimate<Real>& term : r) {
            rFloor = std::max(rFloor, term.error);
        }
    }
    cascade.rInfinity = CascadeLimit(Values(r), rFloor);
    cascade.delta = RatioLimit(deltas, floor);
    cascade.alpha = RatioLimit(alphas, floor);
    return cascade;
}

template Cascade<double> AssembleCascade<double>(const CascadeTerms<double>& terms,
                                                 LimitFloor floor);
template Cascade<long double> AssembleCascade<long double>(const CascadeTerms<long double>& terms,
                                                           LimitFloor floor);

}  // namespace tarvel
