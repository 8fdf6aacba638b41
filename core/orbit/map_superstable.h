#pragma once
// The superstable parameters of any one-humped map's period-doubling
// cascade: R_n is the r at which the critical point c lies on a cycle of
// period 2^n, the root of g(r) = f^(2^n)(c(r); r) - c(r). Newton's method
// finds it with g'(r) carried along the 2^n steps (x' -> f_x x' + f_r, from
// x' = c'(r)), and averages the root out of the rounding noise as the
// logistic map's search does (newton_root.h), under the same rule of where
// precision ends (kSuperstableMinGapUlps, superstable.h).
//
// Where no earlier terms say where to look (R_0, R_1, R_2), g's first sign
// change is sought on a grid: R_0 over the map's r range, R_1 above R_0,
// R_2 within R_1 - R_0 above R_1. Later ones start at
// R_{n-1} + (R_{n-1} - R_{n-2}) / delta_{n-1}. The logistic map is handed to
// the logistic search itself, so its values are those of
// SuperstableParameters(int) to the bit.

#include <functional>
#include <vector>

#include "cascade_estimates.h"
#include "std_compat.h"
#include "unimodal_map.h"

namespace tarvel {

// The longest cycle searched, 2^kMapMaxLevel steps, as far as the logistic
// map reaches in long double: a top flatter or sharper than quadratic
// changes delta, and with it how many levels precision allows (delta near 3
// for z = 1.5 would go on to some 2^28 steps, minutes of work).
inline constexpr int kMapMaxLevel = 21;

// Why a sequence of superstable parameters ends.
enum class CascadeEnd {
    Reached,         // as many as asked for
    PrecisionLimit,  // the next gap would be too few ulps to keep right digits
    LevelLimit,      // R_kMapMaxLevel reached: longer cycles cost too much time
    NoSmoothTop,     // the top is a corner: no period-doubling cascade (the tent map)
    NeedsOneHump,    // a typed map with no hump or with several
    NotFound,        // no cycle of the period through c in the map's r range
    NoConvergence,   // Newton left its bracket or met a value that is not finite
    Cancelled,       // stopped from outside (CascadeControl::stop)
};

// How the caller of a long search stops it from another thread and hears how
// far it is. The stop is looked at before each of Newton's evaluations and
// every few thousand map steps within one (a level of 2^21 steps is a long
// wait), and the search then ends with what it has found, as Cancelled.
struct CascadeControl {
    compat::stop_token stop;
    // Called on the searching thread before each evaluation of Newton's
    // corrections (2^n map steps for each of its lanes), with the level n;
    // the caller may request the stop from it.
    std::function<void(int level)> beforeNewtonStep;
};

template <class Real>
struct MapSuperstable {
    std::vector<Real> r;
    std::vector<Real> error;  // as Superstable<Real>::error
    CascadeEnd end = CascadeEnd::Reached;
};

// R_0 ... R_{count-1}, or fewer, and why. Instantiated for double and long
// double.
template <class Real>
MapSuperstable<Real> FindMapSuperstable(const UnimodalMap& map, int count,
                                        const CascadeControl& control = {});

MapSuperstable<double> SuperstableParameters(const UnimodalMap& map, int count,
                                             const CascadeControl& control = {});

// d_n = f^(2^(n-1))(c) - c at R_n: the distance from c to the cycle point
// nearest it, with its error: the change of d_n over R_n's error, plus the
// noise of its steps, which is no more than the change of
// g = f^(2^n)(c) - c over R_n's error (R_n's error is g's noise seen in r).
// For n >= 1; a NaN with an infinite error otherwise.
template <class Real>
Estimate<Real> MapCycleOffset(const UnimodalMap& map, const Estimate<Real>& superstable, int n);

}  // namespace tarvel
