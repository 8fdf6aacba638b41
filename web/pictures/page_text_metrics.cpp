#include "page_text_metrics.h"

#include <cmath>

namespace tarvel {

namespace {

// DejaVu Sans Mono's design units: its em, the advance of every glyph, and
// the ascent and descent of its horizontal header.
constexpr double kUnitsPerEm = 2048;
constexpr double kAdvanceUnits = 1233;
constexpr double kAscentUnits = 1901;
constexpr double kDescentUnits = 483;

bool StartsCharacter(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

}  // namespace

int CharacterCount(const std::string& text) {
    int count = 0;
    for (const char byte : text) {
        count += StartsCharacter(byte) ? 1 : 0;
    }
    return count;
}

double PageTextMetrics::Advance() const {
    return m_pixels * kAdvanceUnits / kUnitsPerEm;
}

int PageTextMetrics::TextWidth(const std::string& text) const {
    // Rounded up: a box of this width holds the whole text.
    return static_cast<int>(std::ceil(CharacterCount(text) * Advance() - 1e-9));
}

int PageTextMetrics::TextAscent() const {
    return static_cast<int>(std::lround(m_pixels * kAscentUnits / kUnitsPerEm));
}

int PageTextMetrics::TextHeight() const {
    return TextAscent() + static_cast<int>(std::lround(m_pixels * kDescentUnits / kUnitsPerEm));
}

std::string PageTextMetrics::ElidedText(const std::string& text, int width) const {
    if (TextWidth(text) <= width) {
        return text;
    }
    static const std::string kEllipsis = "\u2026";
    // Whole characters while they and the ellipsis fit.
    const int fits = static_cast<int>(std::floor(width / Advance())) - 1;
    std::string kept;
    int characters = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (StartsCharacter(text[at]) && ++characters > fits) {
            break;
        }
        kept += text[at];
    }
    return fits > 0 ? kept + kEllipsis : kEllipsis;
}

}  // namespace tarvel
