#pragma once
// The page's text measures: DejaVu Sans Mono, which the site ships, at a size
// in CSS pixels. Every glyph of a monospaced font advances the same width, so
// a text's width is its character count times the advance: what the canvas
// measures when it draws the text in that font.
#include <string>

#include "painter.h"

namespace tarvel {

// The canvas's font for the pictures' texts, as CSS names it.
inline constexpr const char* kPageTextFont = "13px \"DejaVu Sans Mono\", monospace";
inline constexpr double kPageTextPixels = 13;

class PageTextMetrics final : public TextMetrics {
  public:
    explicit PageTextMetrics(double pixelSize = kPageTextPixels) : m_pixels(pixelSize) {}

    // The advance of one character, in CSS pixels.
    double Advance() const;

    int TextWidth(const std::string& text) const override;
    int TextHeight() const override;
    int TextAscent() const override;
    std::string ElidedText(const std::string& text, int width) const override;

  private:
    double m_pixels;
};

// The characters (code points) of UTF-8 `text`: each takes one advance.
int CharacterCount(const std::string& text);

}  // namespace tarvel
