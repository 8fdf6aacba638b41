/*
 * Measures a map's period-doubling cascade along one of two paths. A logistic map goes straight to
 * MeasureCascade; any other kind has its superstable parameters found first, and those, with their
 * errors and the cycle offsets computed from them, go to AssembleCascade as its terms. Each path
 * sets the reason for ending beside the table, and a cancelled search returns before a table is
 * built.
 */
#include "map_cascade.h"

#include <cstddef>
#include <vector>

#include "cascade_assembly.h"
#include "cascade_estimates.h"

namespace tarvel {

template <class Real>
MapCascade<Real> MeasureMapCascade(const UnimodalMap& map, int count,
                                   const CascadeControl& control) {
    MapCascade<Real> measured;
    if (control.stop.stop_requested()) {
        measured.end = CascadeEnd::Cancelled;
        return measured;
    }
    if (map.Kind() == MapKind::Logistic) {
        measured.cascade = MeasureCascade<Real>(count);
        measured.end = static_cast<int>(measured.cascade.rows.size()) < count
                           ? CascadeEnd::PrecisionLimit
                           : CascadeEnd::Reached;
        return measured;
    }
    const MapSuperstable<Real> found = FindMapSuperstable<Real>(map, count, control);
    measured.end = found.end;
    if (found.end == CascadeEnd::Cancelled) {
        return measured;
    }
    const std::vector<Real> rErrors = NeighbourhoodMax(found.error);
    CascadeTerms<Real> terms;
    for (std::size_t n = 0; n < found.r.size(); ++n) {
        terms.superstable.push_back({found.r[n], rErrors[n]});
    }
    // Starts at 1, so offsets[n - 1] belongs to superstable[n] and R_0 has none; with fewer than
    // two terms the list stays empty.
    for (std::size_t n = 1; n < terms.superstable.size(); ++n) {
        terms.offsets.push_back(MapCycleOffset(map, terms.superstable[n], static_cast<int>(n)));
    }
    measured.cascade = AssembleCascade(terms, LimitFloor::TermErrors);
    return measured;
}

template MapCascade<double> MeasureMapCascade<double>(const UnimodalMap& map, int count,
                                                      const CascadeControl& control);
template MapCascade<long double> MeasureMapCascade<long double>(const UnimodalMap& map, int count,
                                                                const CascadeControl& control);

}  // namespace tarvel
