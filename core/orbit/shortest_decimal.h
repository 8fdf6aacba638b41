#pragma once
// Numbers in the fewest digits that still name what they label: the orbit
// diagram's tick labels, ends of axes and readouts. Locale-free.

#include <functional>
#include <string>

namespace tarvel {

// A number as a decimal of few digits, and the double that text reads as.
struct ShortDecimal {
    std::string text;
    double value = 0;
};

// The decimal of the fewest significant digits, near `value`, whose reading
// satisfies `names`: of each length the value rounded and the decimals just
// below and above it are tried. At 17 digits a finite value reads as itself.
ShortDecimal ShortestDecimal(double value, const std::function<bool(double)>& names);

}  // namespace tarvel
