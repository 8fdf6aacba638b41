#pragma once
// The period-doubling cascade of any one-humped map measured as the logistic
// map's is (cascade.h), its table put together by the same rule
// (cascade_assembly.h): R_n, delta_n and alpha_n as values of their own, the
// limits R_inf, delta and alpha as estimates, each with the error that says
// which digits are right, and why the measurement ends. The logistic map's is
// MeasureCascade's own.

#include "cascade.h"
#include "map_superstable.h"
#include "unimodal_map.h"

namespace tarvel {

template <class Real>
struct MapCascade {
    Cascade<Real> cascade;
    CascadeEnd end = CascadeEnd::Reached;
};

// From R_0 up to R_{count-1}, or as far as precision goes; a measurement
// stopped by `control` ends as Cancelled with no table. Instantiated for
// double and long double.
template <class Real>
MapCascade<Real> MeasureMapCascade(const UnimodalMap& map, int count,
                                   const CascadeControl& control = {});

}  // namespace tarvel
