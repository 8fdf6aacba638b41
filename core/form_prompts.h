#pragma once
// The texts a form shows when a box cannot be read, shared by the desktop
// dialog's data exchange and the page's form so that both say the same words.
#include <string>

namespace tarvel {

extern const char* const kPromptNumber;        // "Please enter a number."
extern const char* const kPromptInteger;       // "Please enter an integer."
extern const char* const kPromptIntegerRange;  // "... between %1 and %2."

// `pattern` with %1 and %2 replaced by the two texts.
std::string FormatMessagePattern(const std::string& pattern, const std::string& first,
                                 const std::string& second);

}  // namespace tarvel
