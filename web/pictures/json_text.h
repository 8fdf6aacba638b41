#pragma once
// JSON text for the page's answers: strings quoted and escaped, so any text
// the program makes (titles, messages, listing lines) reaches the script as it is.
#include <string>
#include <string_view>

namespace tarvel {

inline std::string JsonQuote(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string quoted = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20) {
            quoted += "\\u00";
            quoted += kHex[byte >> 4];
            quoted += kHex[byte & 0xf];
        } else {
            quoted += c;
        }
    }
    return quoted + '"';
}

}  // namespace tarvel
