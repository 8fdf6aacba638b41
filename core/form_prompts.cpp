/*
 * Holds the prompt texts and fills %1 and %2 in a pattern in one pass from left to right.
 */
#include "form_prompts.h"

#include <cstddef>

namespace tarvel {

const char* const kPromptNumber = "Please enter a number.";
const char* const kPromptInteger = "Please enter an integer.";
const char* const kPromptIntegerRange = "Please enter an integer between %1 and %2.";

std::string FormatMessagePattern(const std::string& pattern, const std::string& first,
                                 const std::string& second) {
    std::string text;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // Any other '%', one at the very end included, is copied as it stands; inserted text is
        // not scanned again.
        if (pattern[i] == '%' && i + 1 < pattern.size() &&
            (pattern[i + 1] == '1' || pattern[i + 1] == '2')) {
            text += pattern[i + 1] == '1' ? first : second;
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

}  // namespace tarvel
