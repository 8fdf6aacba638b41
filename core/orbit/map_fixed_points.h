#pragma once
// The k-th iterate f^k of any one-humped map and its fixed points with their
// multipliers: the cycles of period dividing k and whether they attract.

#include <vector>

#include "unimodal_map.h"

namespace tarvel {

inline constexpr int kMapIterateMaxK = 8;

struct MapFixedPoint {
    double x = 0;
    // The derivative of f^k there: the product of f_x over the k points of
    // its orbit.
    double multiplier = 0;
    bool Stable() const;  // |multiplier| < 1
};

// f^k(x) and its derivative at x.
MapDual<double> MapIterate(const UnimodalMap& map, double x, double r, int k);

// The points of the map's interval at r where f^k(x) = x, in increasing
// order: every sign change of f^k(x) - x over a grid fine enough for its
// 2^(k-1) humps, bisected to neighbouring doubles, and every grid point where
// it is zero. Points within a billionth of the interval of each other are
// one. k within 1..kMapIterateMaxK and a finite interval; none otherwise.
std::vector<MapFixedPoint> MapFixedPoints(const UnimodalMap& map, double r, int k);

}  // namespace tarvel
