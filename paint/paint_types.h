#pragma once
// The values a picture is painted with: colours, points, rectangles, pens,
// brushes, text alignment and images. Coordinates are logical pixels from the
// picture's top-left, y down, as doubles; a rectangle covers x..x+width by
// y..y+height, so whole numbers fall on pixel edges.

#include <cstdint>
#include <memory>
#include <vector>

namespace tarvel {

struct PaintColour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 255;
    friend bool operator==(const PaintColour&, const PaintColour&) = default;
};

// 0xRRGGBB, opaque.
constexpr PaintColour PaintRgb(std::uint32_t rgb) {
    return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
            static_cast<std::uint8_t>(rgb), 255};
}

constexpr PaintColour WithAlpha(PaintColour colour, std::uint8_t alpha) {
    colour.alpha = alpha;
    return colour;
}

struct PaintPoint {
    double x = 0;
    double y = 0;
    friend bool operator==(const PaintPoint&, const PaintPoint&) = default;
};

struct PaintRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double Right() const { return x + width; }
    double Bottom() const { return y + height; }
    friend bool operator==(const PaintRect&, const PaintRect&) = default;
};

// Whole image pixels: columns x..x+width-1, rows y..y+height-1.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

enum class LineStyle : std::uint8_t { NoLine, Solid, Dash };

// The default pen: solid, black, 1 pixel wide. Width 0 is the thinnest line
// the device draws: one device pixel, whatever the scale.
struct PaintPen {
    PaintColour colour;
    double width = 1;
    LineStyle style = LineStyle::Solid;
    friend bool operator==(const PaintPen&, const PaintPen&) = default;
};

inline constexpr PaintPen kNoPen{{}, 1, LineStyle::NoLine};

// The default brush fills nothing.
struct PaintBrush {
    bool fills = false;
    PaintColour colour;
    friend bool operator==(const PaintBrush&, const PaintBrush&) = default;
};

constexpr PaintBrush SolidBrush(PaintColour colour) {
    return {true, colour};
}

enum class HAlign : std::uint8_t { Left, Centre, Right };
enum class VAlign : std::uint8_t { Top, Middle, Bottom };

struct TextAlign {
    HAlign horizontal = HAlign::Left;
    VAlign vertical = VAlign::Top;
    friend bool operator==(const TextAlign&, const TextAlign&) = default;
};

// An image's pixels as 32-bit words 0xAARRGGBB, row after row, `stride`
// words apart; `opaque` says every alpha is 0xff (and may be ignored). A view
// borrows its pixels for the call it is passed to.
struct PaintImageView {
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
    bool opaque = true;
    bool Empty() const { return pixels == nullptr || width < 1 || height < 1; }
    PixelRect Whole() const { return {0, 0, width, height}; }
};

// An image that owns its pixels (stride = width).
struct PaintImage {
    int width = 0;
    int height = 0;
    bool opaque = true;
    std::vector<std::uint32_t> pixels;

    PaintImageView View() const { return {pixels.data(), width, height, width, opaque}; }
    // A copy of the view's pixels; empty for an empty view.
    static PaintImage CopyOf(const PaintImageView& view);
    friend bool operator==(const PaintImage&, const PaintImage&) = default;
};

}  // namespace tarvel
