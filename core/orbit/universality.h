#pragma once
// Universality measured: the period-doubling cascade of several one-humped
// maps side by side, to show that every quadratic top gives the same delta and
// alpha and that a top of another order z gives constants of its own. Each
// map's R_inf, delta and alpha are measured as the cascade table's are
// (map_cascade.h), in double: a few digits of each are all the comparison
// needs, and every map is measured in well under a second, where long double
// takes minutes for the sine map and flat tops.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cascade.h"
#include "map_superstable.h"
#include "std_compat.h"
#include "unimodal_map.h"

namespace tarvel {

// The orders of the power maps' tops that are measured.
inline constexpr double kUniversalityExponents[] = {1.5, 2, 3, 4, 6};

// Published values for a quartic top, z = 4.
inline constexpr long double kPublishedQuarticDelta = 7.2846862171L;
inline constexpr long double kPublishedQuarticAlpha = -1.6903029714L;

// The order of a map's top where it is known: the power map's z, 2 for the
// other built-in smooth tops; nothing for the tent map's corner and for a
// typed map.
std::optional<double> TopOrder(const UnimodalMap& map);

// The maps measured, in the order shown: logistic, sine, Ricker, the power
// maps with kUniversalityExponents, and the typed map when there is one.
std::vector<UnimodalMap> UniversalityMaps(const std::optional<UnimodalMap>& typed);

// One map's limits, each only where it was measured, and why its cascade
// ended.
struct UniversalityResult {
    std::optional<Estimate<double>> rInfinity;
    std::optional<Estimate<double>> delta;
    std::optional<Estimate<double>> alpha;
    int levels = 0;  // R_0 ... R_{levels-1} measured
    CascadeEnd end = CascadeEnd::Reached;
};

// As far as precision allows (or the level limit); a measurement stopped on
// the way ends at once, as Cancelled.
UniversalityResult MeasureUniversality(const UnimodalMap& map, compat::stop_token stop = {});

// How a window measures a map: MeasureUniversality, or a stand-in.
using UniversalityMeasure =
    std::function<UniversalityResult(const UnimodalMap& map, compat::stop_token stop)>;

// A map of the comparison and its measurement, once it is in.
struct UniversalityEntry {
    UnimodalMap map;
    std::optional<UniversalityResult> result;
};

// delta at the order z of a map's top, for the plot of delta against z.
struct DeltaAtOrder {
    double z = 2;
    double delta = 0;
    bool powerMap = false;  // the others are the quadratic tops of other shapes
    std::string name;
};

// The measured entries whose top's order is known and whose delta was
// measured, in their order.
std::vector<DeltaAtOrder> DeltaAgainstOrder(const std::vector<UniversalityEntry>& entries);

}  // namespace tarvel
