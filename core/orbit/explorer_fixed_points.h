#pragma once
// The k-th iterate f^k of the logistic map as the program iterates it (each
// value clamped to [0, 1] before the next step), and its fixed points with
// their multipliers.

#include <vector>

namespace tarvel {

// f^k(x): the value IterateLogisticMap(x, r, k + 1, values) stores last.
double IterateMapPower(double x, double r, int k);

struct ExplorerFixedPoint {
    double x = 0;
    // The derivative of f^k there: the product of r (1 - 2 x_i) over the k
    // points of its orbit.
    double multiplier = 0;
    bool Stable() const;  // |multiplier| < 1
    // |multiplier| within 1e-6 of 1: where a cycle is born or doubles.
    bool Neutral() const;
};

// The derivative of f^k at x.
double IterateMultiplier(double x, double r, int k);

// The points of [0, 1] where f^k(x) = x, in increasing order, each once:
// every sign change of f^k(x) - x over a grid fine enough for the 2^(k-1)
// humps of f^k at r = 4 (denser at the ends of [0, 1], where they crowd),
// split where f^k(x) - x turns and refined by bisection; every grid point
// where it is exactly zero (x = 0 always is); and every turn where the curve
// only touches the diagonal within rounding, as at a saddle-node birth
// (multiplier +1). Points within 1e-7 of each other are one. k within 1..8;
// none outside.
std::vector<ExplorerFixedPoint> FixedPointsOfIterate(double r, int k);

}  // namespace tarvel
