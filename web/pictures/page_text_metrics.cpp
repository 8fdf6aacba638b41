#include "page_text_metrics.h"

#include <cstdint>

namespace tarvel {

namespace {

bool StartsCharacter(char byte) {
    return (static_cast<std::uint8_t>(byte) & 0xc0) != 0x80;
}

long long Characters(const std::string& text) {
    long long count = 0;
    for (const char byte : text) {
        count += StartsCharacter(byte) ? 1 : 0;
    }
    return count;
}

int WidthOf(long long characters) {
    const long long units = characters * PageTextMetrics::kAdvanceUnits;
    return static_cast<int>((units + 2047) / 2048);
}

}  // namespace

int PageTextMetrics::TextWidth(const std::string& text) const {
    return WidthOf(Characters(text));
}

std::string PageTextMetrics::ElidedText(const std::string& text, int width) const {
    if (TextWidth(text) <= width) {
        return text;
    }
    // The longest run of whole characters that fits with the ellipsis.
    long long before = 0;  // characters before `at`
    std::size_t end = 0;
    bool fits = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (!StartsCharacter(text[at])) {
            continue;
        }
        if (WidthOf(before + 1) > width) {
            break;
        }
        end = at;
        fits = true;
        ++before;
    }
    if (!fits) {
        return {};
    }
    return text.substr(0, end) + "\u2026";
}

}  // namespace tarvel
