#pragma once
// The cascade table of the current map: its title, its table (the published
// R_inf is the logistic map's alone; the published delta and alpha hold for
// a quadratic top) and a note on why the measurement ended where it did.

#include <string>

#include "cascade_table.h"
#include "map_cascade.h"
#include "unimodal_map.h"

namespace tarvel {

// "Period-doubling cascade" for the logistic map, "Period-doubling cascade:
// sine map" for another.
std::string MapCascadeTitle(const UnimodalMap& map);

// Why a measurement stopped short; empty for CascadeEnd::Reached and the
// precision limit (the table's usual end).
std::string CascadeEndText(const UnimodalMap& map, CascadeEnd end);

// MakeCascadeTable's table with the published values kept only where they
// hold for this map.
CascadeTable MapCascadeTable(const UnimodalMap& map, const Cascade<long double>& cascade);

// As many levels as the logistic map's widest table asks for.
inline constexpr int kMapCascadeLevels = 16;

// The cascade of the current map, measured as far as long double goes.
MapCascade<long double> MeasureCurrentCascade(const UnimodalMap& map);

}  // namespace tarvel
