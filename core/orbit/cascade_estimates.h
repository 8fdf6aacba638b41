#pragma once
// Small tools for sequences that converge to a limit (R_n to R_inf, delta_n to
// delta, alpha_n to alpha) while rounding noise grows along them: each term's
// error judged from its neighbours, Aitken's extrapolation, and the term to
// trust most; and the arithmetic that carries measured values' errors into
// the ratios made of them.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <vector>

namespace tarvel {

// A value and how far it may be from what it estimates.
template <class Real>
struct Estimate {
    Real value = 0;
    Real error = 0;
};

// The gap from |value| to the next larger number: the rounding of a result.
template <class Real>
Real UlpOfSize(Real value) {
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
                       UlpOfSize(ratio);
    return {ratio, std::isfinite(error) ? error : std::numeric_limits<Real>::infinity()};
}

// a / b with the errors of both carried through to first order.
template <class Real>
Estimate<Real> Quotient(const Estimate<Real>& a, const Estimate<Real>& b) {
    const Real quotient = a.value / b.value;
    const Real error =
        std::abs(quotient) * (a.error / std::abs(a.value) + b.error / std::abs(b.value)) +
        UlpOfSize(quotient);
    return {quotient, std::isfinite(error) ? error : std::numeric_limits<Real>::infinity()};
}

// Each term as an estimate of the sequence's limit: its error is its largest
// distance from a term up to `reach` places away. While the sequence
// converges by a steady factor q, the term two places on is still off by
// q^2 / (1 - q) of the step, so a reach of 2 covers the truncation for q up to
// about 0.4 (the cascade's sequences have q near 0.21) even for the first and
// last terms, which have neighbours on one side only; once rounding noise
// takes over, the neighbours scatter and the error grows with them. A single
// term has no neighbour and gets an infinite error.
template <class Real>
std::vector<Estimate<Real>> NeighbourEstimates(const std::vector<Real>& values, std::size_t reach) {
    std::vector<Estimate<Real>> estimates;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::size_t from = i > reach ? i - reach : 0;
        const std::size_t to = std::min(i + reach + 1, values.size());
        Real error = to - from > 1 ? Real(0) : std::numeric_limits<Real>::infinity();
        for (std::size_t j = from; j < to; ++j) {
            const Real distance = std::abs(values[i] - values[j]);
            error = std::isfinite(distance) ? std::max(error, distance)
                                            : std::numeric_limits<Real>::infinity();
        }
        estimates.push_back({values[i], error});
    }
    return estimates;
}

// Each error raised to the largest among its own and its neighbours': for
// rounding errors that are only estimated roughly term by term but grow
// steadily along the sequence. An error of 0 (an exact term) stays.
template <class Real>
std::vector<Real> NeighbourhoodMax(const std::vector<Real>& errors) {
    std::vector<Real> widened(errors.size());
    for (std::size_t i = 0; i < errors.size(); ++i) {
        const std::size_t from = i > 0 ? i - 1 : 0;
        const std::size_t to = std::min(i + 2, errors.size());
        widened[i] = errors[i] == 0
                         ? errors[i]
                         : *std::max_element(errors.begin() + static_cast<std::ptrdiff_t>(from),
                                             errors.begin() + static_cast<std::ptrdiff_t>(to));
    }
    return widened;
}

// Aitken's delta-squared: from each three consecutive terms of a sequence
// whose distance from its limit shrinks by a steady factor, the limit
// x_n - (x_n - x_{n-1})^2 / (x_n - 2 x_{n-1} + x_{n-2}). The result has two
// terms fewer; a triple without curvature (a zero denominator) ends it.
template <class Real>
std::vector<Real> AitkenExtrapolation(const std::vector<Real>& values) {
    std::vector<Real> limits;
    for (std::size_t i = 2; i < values.size(); ++i) {
        const Real last = values[i] - values[i - 1];
        const Real before = values[i - 1] - values[i - 2];
        const Real curvature = last - before;
        if (curvature == 0 || !std::isfinite(curvature)) {
            break;
        }
        limits.push_back(values[i] - last * last / curvature);
    }
    return limits;
}

// The estimate with the smallest error (the first of equals); nothing for an
// empty list.
template <class Real>
std::optional<Estimate<Real>> BestEstimate(const std::vector<Estimate<Real>>& estimates) {
    const auto best = std::min_element(
        estimates.begin(), estimates.end(),
        [](const Estimate<Real>& a, const Estimate<Real>& b) { return a.error < b.error; });
    if (best == estimates.end()) {
        return std::nullopt;
    }
    return *best;
}

}  // namespace tarvel
