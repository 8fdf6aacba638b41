#pragma once
// Test names for table rows: the row's own name with everything but letters
// and digits turned into underscores.

#include <cctype>
#include <string>

namespace tarvel {

inline std::string RowName(const char* name) {
    std::string result(name);
    for (char& c : result) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    return result;
}

}  // namespace tarvel
