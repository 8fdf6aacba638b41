#pragma once
// A map typed as a formula in x and r: numbers, + - * / ^ (right to left,
// above unary minus: -x^2 is -(x^2)), unary minus and plus, parentheses, the
// constants pi and e, and the functions sin cos tan exp log sqrt abs and
// min max (two arguments). Names are lower case; spaces and tabs are free.
//
// Any text is safe: at most kMaxFormulaLength characters and
// kMaxFormulaDepth nested levels, no recursion beyond that, and an error
// that says what is wrong and at which character, counted from 1 (the end
// of the text is one past its last character): "unknown name 'y' at 5",
// "')' missing at 9".

#include <optional>
#include <string>
#include <string_view>

#include "unimodal_map.h"

namespace tarvel {

inline constexpr int kMaxFormulaLength = 1000;
inline constexpr int kMaxFormulaDepth = 32;

// Where a typed map lives unless told otherwise.
inline constexpr MapInterval kFormulaParameterRange{0, 4};
inline constexpr MapInterval kFormulaXInterval{0, 1};

struct ParsedMap {
    std::optional<UnimodalMap> map;  // nothing when the text is wrong
    std::string error;               // empty when the text is right
    int position = 0;                // the character the error is at, from 1
};

ParsedMap ParseMap(std::string_view text, MapInterval parameterRange = kFormulaParameterRange,
                   MapInterval x = kFormulaXInterval);

}  // namespace tarvel
