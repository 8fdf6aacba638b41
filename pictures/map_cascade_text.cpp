/*
 * Turns a map and its measured cascade into a title, a table and a closing note, with the logistic
 * map as the plain case and other maps as variations on it.
 */
#include "map_cascade_text.h"

namespace tarvel {
namespace {

// Decides by the map's kind, not by examining its curve: a formula counts as not quadratic
// whatever its shape, and a power map counts only at an exponent of exactly 2.
bool HasQuadraticTop(const UnimodalMap& map) {
    switch (map.Kind()) {
        case MapKind::Logistic:
        case MapKind::Sine:
        case MapKind::Ricker:
            return true;
        case MapKind::Power:
            return map.Exponent() == 2;
        case MapKind::Tent:
        case MapKind::Formula:
            break;
    }
    return false;
}

}  // namespace

std::string MapCascadeTitle(const UnimodalMap& map) {
    if (map.Kind() == MapKind::Logistic) {
        return "Period-doubling cascade";
    }
    return "Period-doubling cascade: " + map.Name() + " map";
}

std::string CascadeEndText(const UnimodalMap& map, CascadeEnd end) {
    switch (end) {
        case CascadeEnd::Reached:
        case CascadeEnd::PrecisionLimit:
        case CascadeEnd::LevelLimit:
            return {};
        case CascadeEnd::NoSmoothTop:
            return "The " + map.Name() +
                   " map's top is a corner: it has no period-doubling cascade.";
        case CascadeEnd::NeedsOneHump:
            return "The cascade needs a map with one hump on its interval.";
        case CascadeEnd::NotFound:
            return "No cycle through the top of the hump was found in the map's r range.";
        case CascadeEnd::Cancelled:
            return "The measurement was stopped.";
        case CascadeEnd::NoConvergence:
            break;
    }
    // Reached only by NoConvergence; with no default in the switch, a compiler can warn when a new
    // CascadeEnd value is not handled.
    return "Newton's method did not converge on the next level.";
}

CascadeTable MapCascadeTable(const UnimodalMap& map, const Cascade<long double>& cascade) {
    CascadeTable table = MakeCascadeTable(cascade);
    if (map.Kind() == MapKind::Logistic) {
        return table;
    }
    for (auto& row : table.limits) {
        // The address picks out the first row, so the loop must take rows by reference. For the
        // sine map only that row loses its third cell; for the tent map every row does. Cells are
        // blanked, not erased, to keep the columns aligned.
        const bool rInfinity = &row == &table.limits.front();
        if (row.size() >= 3 && (rInfinity || !HasQuadraticTop(map))) {
            row[2].clear();
        }
    }
    return table;
}

MapCascade<long double> MeasureCurrentCascade(const UnimodalMap& map) {
    return MeasureMapCascade<long double>(map, kMapCascadeLevels);
}

}  // namespace tarvel
