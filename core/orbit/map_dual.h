#pragma once
// A map's value with its two partial derivatives, carried through each
// operation by the chain rule (forward-mode dual numbers): what Newton's
// method needs from a map, built-in or typed.

namespace tarvel {

template <class Real>
struct MapDual {
    Real value = 0;
    Real dx = 0;  // the partial derivative by x
    Real dr = 0;  // the partial derivative by r
};

// factor * derivative, but 0 where the derivative is 0: a part that does not
// depend on x (or r) stays independent of it even where the factor is
// infinite or NaN, as sqrt's slope is at 0.
template <class Real>
inline Real ChainFactor(Real factor, Real derivative) {
    return derivative == 0 ? Real(0) : factor * derivative;
}

}  // namespace tarvel
