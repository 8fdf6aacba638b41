#pragma once
// The page's picture font as the worker's recorder measures it: DejaVu Sans
// Mono at 13 px, which the page ships and its canvas backend draws with
// (web/site/canvas_painter.js, PAGE_TEXT). A monospace font's advance is the
// same for every character (1233 of 2048 units to the em), so a fixed
// advance is exact, needs no browser to measure with, and gives the same
// layout in the worker, natively and in tests; measuring with an
// OffscreenCanvas would tie the layout to the browser's font loading.
#include "painter.h"

namespace tarvel {

class PageTextMetrics final : public TextMetrics {
  public:
    static constexpr int kPixelSize = 13;
    static constexpr int kAscent = 12;  // 1901 units, rounded
    static constexpr int kDescent = 3;  // 483 units, rounded
    // The advance of one character, in 1/2048 px.
    static constexpr int kAdvanceUnits = 1233 * kPixelSize;

    // Characters (UTF-8 code points) times the advance, rounded up to a whole pixel.
    int TextWidth(const std::string& text) const override;
    int TextHeight() const override { return kAscent + kDescent; }
    int TextAscent() const override { return kAscent; }
    // As many characters as fit `width` with an ellipsis (U+2026) after them.
    std::string ElidedText(const std::string& text, int width) const override;
};

}  // namespace tarvel
