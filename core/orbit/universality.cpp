/*
 * Measures the cascade constants of a set of maps and pairs each measured delta with the order of
 * its map's top. UniversalityMaps gives the list, MeasureUniversality reduces one map's cascade to
 * its limits, and DeltaAgainstOrder turns the entries into plot points. These functions share no
 * state: the caller carries results between them in UniversalityEntry.
 */
#include "universality.h"

#include <utility>

#include "map_cascade.h"

namespace tarvel {

namespace {

// More levels than double's precision ever reaches: each map stops at its own
// precision limit.
constexpr int kUniversalityLevels = 100;

}  // namespace

std::optional<double> TopOrder(const UnimodalMap& map) {
    switch (map.Kind()) {
        case MapKind::Logistic:
        case MapKind::Sine:
        case MapKind::Ricker:
            // The second derivative at these tops is not zero, for example -2r for the logistic
            // map.
            return 2.0;
        case MapKind::Power:
            return map.Exponent();
        case MapKind::Tent:
        case MapKind::Formula:
            break;
    }
    return std::nullopt;
}

std::vector<UnimodalMap> UniversalityMaps(const std::optional<UnimodalMap>& typed) {
    std::vector<UnimodalMap> maps = {LogisticMap(), SineMap(), RickerMap()};
    for (const double z : kUniversalityExponents) {
        maps.push_back(PowerMap(z));
    }
    if (typed) {
        maps.push_back(*typed);
    }
    return maps;
}

UniversalityResult MeasureUniversality(const UnimodalMap& map, compat::stop_token stop) {
    CascadeControl control;
    control.stop = std::move(stop);
    const MapCascade<double> measured =
        MeasureMapCascade<double>(map, kUniversalityLevels, control);
    UniversalityResult result;
    result.rInfinity = measured.cascade.rInfinity;
    result.delta = measured.cascade.delta;
    result.alpha = measured.cascade.alpha;
    result.levels = static_cast<int>(measured.cascade.rows.size());
    // Copied even when the limits are empty, so that a caller can tell why they are.
    result.end = measured.end;
    return result;
}

std::vector<DeltaAtOrder> DeltaAgainstOrder(const std::vector<UniversalityEntry>& entries) {
    std::vector<DeltaAtOrder> points;
    for (const UniversalityEntry& entry : entries) {
        const std::optional<double> z = TopOrder(entry.map);
        // An entry still waiting for its measurement has no result, so that is tested before delta
        // is reached through it.
        if (z && entry.result && entry.result->delta) {
            // The flag tells apart points that share an order: PowerMap(2) lands on z = 2 together
            // with the logistic, sine and Ricker maps.
            points.push_back({*z, entry.result->delta->value, entry.map.Kind() == MapKind::Power,
                              entry.map.Name()});
        }
    }
    return points;
}

}  // namespace tarvel
