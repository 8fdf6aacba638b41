/*
 * Builds the maps and evaluates their values, partial derivatives and critical points. Each
 * factory function calls the private constructor and then overwrites the members in which its map
 * differs from the defaults; the const methods only read them. Evaluation switches on the kind:
 * built-in maps use closed forms, while a typed formula passes the call to its program and gives
 * NaN without one. Value and Evaluate write out the same built-in formulas separately, so a change
 * to one must be repeated in the other.
 */
#include "unimodal_map.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

#include "formula_top.h"
#include "map_program.h"
#include "text_format.h"

namespace tarvel {

namespace {

// Beyond r = 4 the hump's height r / 4 exceeds 1, so the orbit of the top leaves [0, 1]; at r = 5
// the height is 1.25.
constexpr double kLogisticReach = 5.0;

template <class Real>
constexpr Real kPi = std::numbers::pi_v<Real>;

template <class Real>
Real Sign(Real value) {
    // NaN fails both comparisons and so gives 0, like zero itself.
    return value > 0 ? Real(1) : (value < 0 ? Real(-1) : Real(0));
}

}  // namespace

// The reach starts as the range's upper end; a map that may be viewed further must raise it
// afterwards.
UnimodalMap::UnimodalMap(MapKind kind, std::string name, MapInterval parameterRange)
    : m_kind(kind),
      m_name(std::move(name)),
      m_parameterRange(parameterRange),
      m_parameterReach(parameterRange.high) {}

UnimodalMap LogisticMap() {
    UnimodalMap map(MapKind::Logistic, "logistic", {0, 4});
    map.m_parameterReach = kLogisticReach;
    return map;
}

UnimodalMap SineMap() {
    return UnimodalMap(MapKind::Sine, "sine", {0, 1});
}

UnimodalMap TentMap() {
    UnimodalMap map(MapKind::Tent, "tent", {0, 2});
    map.m_smoothTop = false;
    return map;
}

UnimodalMap PowerMap(double z) {
    // NaN has to be replaced before the clamp: fmax(NaN, 1.1) returns 1.1, so it would otherwise
    // end as the lowest exponent instead of 2.
    if (std::isnan(z)) {
        z = 2;
    }
    z = std::fmin(std::fmax(z, kPowerMapMinExponent), kPowerMapMaxExponent);
    // The name shows the clamped z, so PowerMap(20) is called "power z=12".
    UnimodalMap map(MapKind::Power, FormatText("power z=%g", z), {0, 1});
    map.m_exponent = z;
    return map;
}

UnimodalMap RickerMap() {
    return UnimodalMap(MapKind::Ricker, "Ricker", {0, 4});
}

UnimodalMap FormulaMap(std::string text, std::shared_ptr<const MapProgram> program,
                       MapInterval parameterRange, MapInterval x) {
    UnimodalMap map(MapKind::Formula, std::move(text), parameterRange);
    map.m_x = x;
    // The humps are counted before the program is moved into the map, since the pointer is null
    // after the move. A null program counts as 0 humps.
    map.m_humps = program ? CountHumps(*program, x, parameterRange) : 0;
    map.m_program = std::move(program);
    return map;
}

MapInterval UnimodalMap::XInterval(double r) const {
    if (m_kind != MapKind::Ricker) {
        return m_x;
    }
    // Up to the hump's height f(1/r) = e^(r - 1) / r.
    if (!(r > 0)) {
        // The negated test sends NaN here too. For r <= 0 the slope's factor 1 - r x stays
        // positive on x >= 0, so f has no top to bound the interval.
        return {0, std::numeric_limits<double>::infinity()};
    }
    return {0, std::exp(r - 1) / r};
}

template <class Real>
Real UnimodalMap::CriticalPoint(Real r) const {
    switch (m_kind) {
        case MapKind::Ricker:
            // The root of the slope's factor 1 - r x. It lies inside the interval only for r > 0.
            return Real(1) / r;
        case MapKind::Formula:
            return m_program ? HighestPoint(*m_program, m_x, r)
                             : std::numeric_limits<Real>::quiet_NaN();
        default:
            return Real(0.5);
    }
}

template <class Real>
Real UnimodalMap::CriticalPointSlope(Real r) const {
    switch (m_kind) {
        case MapKind::Ricker:
            return Real(-1) / (r * r);
        case MapKind::Formula: {
            // A central difference, its step balancing truncation against the
            // last-bit noise of the numerical top.
            const Real step =
                std::cbrt(std::numeric_limits<Real>::epsilon()) * std::fmax(Real(1), std::abs(r));
            // Searches for the top twice, once on each side of r. In double the step is about 6e-6
            // for |r| <= 1, so at an end of the r range one search runs slightly outside it.
            return (CriticalPoint(r + step) - CriticalPoint(r - step)) / (Real(2) * step);
        }
        default:
            return Real(0);
    }
}

template <class Real>
Real UnimodalMap::Value(Real x, Real r) const {
    switch (m_kind) {
        case MapKind::Logistic:
            return r * x * (Real(1) - x);
        case MapKind::Sine:
            return r * std::sin(kPi<Real> * x);
        case MapKind::Tent:
            return r * std::fmin(x, Real(1) - x);
        case MapKind::Power:
            // The absolute value keeps the base non-negative, as pow of a negative base with a
            // fractional exponent is NaN. With z = 2 and x = 0.25 this is r (1 - 0.5^2) = 0.75 r.
            return r * (Real(1) -
                        std::pow(std::abs(Real(2) * x - Real(1)), static_cast<Real>(m_exponent)));
        case MapKind::Ricker:
            return x * std::exp(r * (Real(1) - x));
        case MapKind::Formula:
            return m_program ? m_program->Value(x, r) : std::numeric_limits<Real>::quiet_NaN();
    }
    return std::numeric_limits<Real>::quiet_NaN();
}

template <class Real>
MapDual<Real> UnimodalMap::Evaluate(Real x, Real r) const {
    switch (m_kind) {
        case MapKind::Logistic:
            // The order in every case is f, its derivative by x, its derivative by r.
            return {r * x * (Real(1) - x), r * (Real(1) - Real(2) * x), x * (Real(1) - x)};
        case MapKind::Sine: {
            const Real angle = kPi<Real> * x;
            const Real sine = std::sin(angle);
            return {r * sine, r * kPi<Real> * std::cos(angle), sine};
        }
        case MapKind::Tent: {
            const Real low = std::fmin(x, Real(1) - x);
            // At the corner itself the slope is taken as 0, the top's.
            const Real slope = x < Real(0.5) ? r : (x > Real(0.5) ? -r : Real(0));
            return {r * low, slope, low};
        }
        case MapKind::Power: {
            const Real z = static_cast<Real>(m_exponent);
            const Real offset = Real(2) * x - Real(1);
            const Real distance = std::abs(offset);
            const Real lift = std::pow(distance, z);
            // Sign restores the side of the hump that the absolute value dropped, and the last 2
            // comes from differentiating 2x - 1. For z = 2, r = 1, x = 0.25: -1 * 2 * 0.5 * (-1) *
            // 2 = 2. At x = 1/2 the power is 0 because z is at least 1.1.
            const Real slope = -r * z * std::pow(distance, z - Real(1)) * Sign(offset) * Real(2);
            return {r * (Real(1) - lift), slope, Real(1) - lift};
        }
        case MapKind::Ricker: {
            const Real growth = std::exp(r * (Real(1) - x));
            return {x * growth, growth * (Real(1) - r * x), x * (Real(1) - x) * growth};
        }
        case MapKind::Formula:
            if (m_program) {
                return m_program->Evaluate(x, r);
            }
            // A formula without a program leaves the switch for the NaN triple below.
            break;
    }
    const Real nan = std::numeric_limits<Real>::quiet_NaN();
    return {nan, nan, nan};
}

// The templates are defined in this source file, so other files can link only to the types
// instantiated here.
template double UnimodalMap::CriticalPoint<double>(double r) const;
template long double UnimodalMap::CriticalPoint<long double>(long double r) const;
template double UnimodalMap::CriticalPointSlope<double>(double r) const;
template long double UnimodalMap::CriticalPointSlope<long double>(long double r) const;
template double UnimodalMap::Value<double>(double x, double r) const;
template long double UnimodalMap::Value<long double>(long double x, long double r) const;
template MapDual<double> UnimodalMap::Evaluate<double>(double x, double r) const;
template MapDual<long double> UnimodalMap::Evaluate<long double>(long double x,
                                                                 long double r) const;

}  // namespace tarvel
