#pragma once
// The digits of a measured value that its error leaves right.

#include <optional>
#include <string>

namespace tarvel {

// The most decimals after the point that can be right for a value off by up
// to `error`: the last one's half unit must cover the error. Nothing when not
// even the units can be (error above 0.5) or the error is not a finite
// number >= 0.
std::optional<int> RightDecimals(long double error);

// The value rounded to the most decimals that are right for every value
// within `error` of it: the text is within half a unit of its last digit of
// all of them ("4.6692016" for 4.66920160845 off by up to 2e-8). Locale-free;
// an exact value (error 0) in its shortest form. Empty when no digit is
// right or the value is not finite.
std::string RightDigits(long double value, long double error);

}  // namespace tarvel
