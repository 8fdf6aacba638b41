#pragma once
// Where a typed formula has its hump: the highest point of f on the x
// interval, found numerically, and how many humps f has there.

#include "map_program.h"
#include "unimodal_map.h"

namespace tarvel {

// The x of [x.low, x.high] where f(x; r) is highest: the best of a grid,
// refined by bisection on the sign of df/dx (or, where that is not finite,
// by comparing values) down to neighbouring numbers. x.low where f is nowhere
// finite. Instantiated for double and long double.
template <class Real>
Real HighestPoint(const MapProgram& program, MapInterval x, Real r);

// The humps of f on the x interval: the turns from rising to falling over a
// fine grid, at a few r across the range (the most found at any of them).
// Wiggles smaller than a billionth of f's span count as flat.
int CountHumps(const MapProgram& program, MapInterval x, MapInterval parameterRange);

}  // namespace tarvel
