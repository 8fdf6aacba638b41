#pragma once
// A one-parameter map of an interval with one hump, x -> f(x; r), as a value:
// its formula with the partial derivatives by x and r, its r range, its x
// interval, its critical point c(r) (the top of the hump) and a name for
// captions. The built-in maps evaluate closed forms chosen by their kind; a
// typed formula (map_parser.h) runs its compiled program. Copies are cheap:
// a formula's program is shared.
//
//   LogisticMap()  r x (1 - x)             r 0..4 (to 5 with escapes)  c = 1/2
//   SineMap()      r sin(pi x)             r 0..1                      c = 1/2
//   TentMap()      r min(x, 1 - x)         r 0..2   (a corner at c = 1/2)
//   PowerMap(z)    r (1 - |2x - 1|^z)      r 0..1                      c = 1/2
//   RickerMap()    x e^(r (1 - x))         r 0..4   x in [0, f(c)]     c = 1/r
//
// x is in [0, 1] except for the Ricker map. PowerMap(2) is the logistic map
// with r scaled by 4.

#include <memory>
#include <string>

#include "map_dual.h"

namespace tarvel {

class MapProgram;

enum class MapKind { Logistic, Sine, Tent, Power, Ricker, Formula };

struct MapInterval {
    double low = 0;
    double high = 0;
    friend bool operator==(const MapInterval&, const MapInterval&) = default;
};

// The exponents PowerMap accepts; others are brought into this range.
inline constexpr double kPowerMapMinExponent = 1.1;
inline constexpr double kPowerMapMaxExponent = 12.0;

class UnimodalMap {
  public:
    MapKind Kind() const { return m_kind; }
    const std::string& Name() const { return m_name; }
    // PowerMap's z; 2 for the other maps.
    double Exponent() const { return m_exponent; }

    // The r the map is made for, and the highest r a view may reach (beyond
    // the range orbits escape: the logistic map's 5).
    MapInterval ParameterRange() const { return m_parameterRange; }
    double ParameterReach() const { return m_parameterReach; }
    // The interval the map keeps its orbits in at r; an orbit that leaves it
    // escapes. The Ricker map's reaches up to its hump's height, endless for
    // r <= 0.
    MapInterval XInterval(double r) const;

    // The top of the hump at r, and how it moves with r.
    template <class Real>
    Real CriticalPoint(Real r) const;
    template <class Real>
    Real CriticalPointSlope(Real r) const;

    // f(x; r), and with its partial derivatives. Instantiated for double and
    // long double. Outside the interval, or where a typed formula divides by
    // zero or overflows, the values may be infinite or NaN.
    template <class Real>
    Real Value(Real x, Real r) const;
    template <class Real>
    MapDual<Real> Evaluate(Real x, Real r) const;

    // Whether the top of the hump is smooth (not the tent map's corner), and
    // how many humps a typed formula has on its interval: a period-doubling
    // cascade needs one smooth hump.
    bool HasSmoothTop() const { return m_smoothTop; }
    int HumpCount() const { return m_humps; }

    // A typed formula's program; null for a built-in map.
    const MapProgram* Program() const { return m_program.get(); }

    // The same map: two parses of one text are two maps, as their programs
    // are two.
    friend bool operator==(const UnimodalMap&, const UnimodalMap&) = default;

    friend UnimodalMap LogisticMap();
    friend UnimodalMap SineMap();
    friend UnimodalMap TentMap();
    friend UnimodalMap PowerMap(double z);
    friend UnimodalMap RickerMap();
    friend UnimodalMap FormulaMap(std::string text, std::shared_ptr<const MapProgram> program,
                                  MapInterval parameterRange, MapInterval x);

  private:
    UnimodalMap(MapKind kind, std::string name, MapInterval parameterRange);

    MapKind m_kind;
    std::string m_name;
    double m_exponent = 2;
    MapInterval m_parameterRange;
    double m_parameterReach;
    MapInterval m_x{0, 1};
    bool m_smoothTop = true;
    int m_humps = 1;
    std::shared_ptr<const MapProgram> m_program;
};

UnimodalMap LogisticMap();
UnimodalMap SineMap();
UnimodalMap TentMap();
// z outside kPowerMapMinExponent..kPowerMapMaxExponent is brought to the
// nearer end; NaN gives 2.
UnimodalMap PowerMap(double z);
UnimodalMap RickerMap();
// A typed formula over the given ranges, named by its text; its critical
// point is the highest point of f on the x interval, found numerically, and
// its humps are counted at a few r of its range. ParseMap makes these.
UnimodalMap FormulaMap(std::string text, std::shared_ptr<const MapProgram> program,
                       MapInterval parameterRange, MapInterval x);

}  // namespace tarvel
