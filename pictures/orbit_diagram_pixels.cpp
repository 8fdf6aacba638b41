/*
 * Turns a computed orbit diagram into 32-bit pixels: visit counts become greys, and Lyapunov
 * exponents become bars about a zero line. The two Fill functions write into a buffer the caller
 * owns, with its own stride, while the two functions that return a PaintImage allocate a tightly
 * packed buffer and pass it to them. Both pictures give escaped columns the same colour, so they
 * match when drawn one above the other.
 */
#include "orbit_diagram_pixels.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "orbit_strip_scale.h"

namespace tarvel {

namespace {

std::uint32_t Grey(int level) {
    const auto value = static_cast<std::uint32_t>(level);
    return 0xff000000u | (value << 16) | (value << 8) | value;
}

// The row is widened before the multiplication, so a large picture's offset does not overflow an
// int.
std::uint32_t* Row(std::uint32_t* pixels, int stride, int row) {
    return pixels + static_cast<std::ptrdiff_t>(row) * stride;
}

}  // namespace

std::uint8_t OrbitGreyLevel(std::uint32_t count, std::uint32_t maxCount) {
    if (count == 0) {
        return 255;
    }
    // With a maximum of 1 the logarithm below would be zero and the division 0/0.
    if (maxCount <= 1) {
        return kOrbitBusiestGrey;
    }
    // For 10 visits of at most 10,000 the depth is 0.25, so the grey is 205 - 0.25 * 181 = 159.75,
    // rounded to 160. Capping the count at maxCount keeps the depth at 1 or less.
    const double depth = std::log(static_cast<double>(std::min(count, maxCount))) /
                         std::log(static_cast<double>(maxCount));
    const double grey = kOrbitSingleVisitGrey - depth * (kOrbitSingleVisitGrey - kOrbitBusiestGrey);
    return static_cast<std::uint8_t>(std::lround(std::clamp(grey, 0.0, 255.0)));
}

bool FillOrbitDensity(const OrbitDiagram& diagram, std::uint32_t* pixels, int stride) {
    const int width = diagram.request.width;
    const int height = diagram.request.height;
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (width < 1 || height < 1 || diagram.counts.size() != count || stride < width) {
        return false;
    }
    // Escape steps are used only when there is one per column; otherwise no column is treated as
    // escaped.
    const bool escapes = diagram.escape.size() == static_cast<std::size_t>(width);
    // The size check above guarantees at least one count, so the iterator can be dereferenced.
    const std::uint32_t maxCount = *std::max_element(diagram.counts.begin(), diagram.counts.end());
    // Counts never exceed the plotted iterations; a table for the usual counts
    // saves a logarithm per pixel.
    std::vector<std::uint8_t> greys;
    // Above 65,536 the table stays empty, which tells the loop below to work out each grey
    // directly.
    if (maxCount <= (1u << 16)) {
        greys.resize(maxCount + 1);
        for (std::uint32_t visits = 0; visits <= maxCount; ++visits) {
            greys[visits] = OrbitGreyLevel(visits, maxCount);
        }
    }
    for (int row = 0; row < height; ++row) {
        std::uint32_t* line = Row(pixels, stride, row);
        for (int column = 0; column < width; ++column) {
            const std::uint32_t visits = diagram.Count(column, row);
            const int grey = greys.empty() ? OrbitGreyLevel(visits, maxCount) : greys[visits];
            // Only unvisited pixels of an escaped column take the escape colour; visited ones keep
            // their grey.
            line[column] =
                visits == 0 && escapes && diagram.escape[static_cast<std::size_t>(column)] >= 0
                    ? kOrbitEscapeColour
                    : Grey(grey);
        }
    }
    return true;
}

// Checks nothing itself: the buffer must hold `height` rows of `stride` words, with the stride no
// smaller than the number of exponents.
void FillOrbitLyapunovStrip(std::span<const double> lyapunov, int height,
                            std::span<const int> escape, std::uint32_t* pixels, int stride) {
    const int width = static_cast<int>(lyapunov.size());
    for (int row = 0; row < height; ++row) {
        std::fill_n(Row(pixels, stride, row), width, 0xffffffffu);
    }
    const int zero = static_cast<int>(std::lround(OrbitStripOffset(0.0, height)));
    for (int column = 0; column < width; ++column) {
        const auto at = static_cast<std::size_t>(column);
        const double lambda = lyapunov[at];
        // Tested before NaN, so an escaped column is coloured even when it has no exponent. The
        // size test lets an empty span stand for no escapes.
        if (at < escape.size() && escape[at] >= 0) {
            for (int row = 0; row < height; ++row) {
                Row(pixels, stride, row)[column] = kOrbitEscapeColour;
            }
            continue;
        }
        if (std::isnan(lambda)) {
            continue;
        }
        // NaN is out; the offset is clamped to 0..height, so the rounding
        // below stays in range.
        const int end = static_cast<int>(std::lround(OrbitStripOffset(lambda, height)));
        const std::uint32_t colour = lambda < 0 ? kOrbitOrderColour : kOrbitChaosColour;
        // The lower bound is included and the upper one is not: with zero at row 30, an end at 45
        // fills rows 30 to 44 and an end at 10 fills rows 10 to 29. An exponent that rounds to the
        // zero row draws nothing.
        for (int row = std::min(zero, end); row < std::max(zero, end) && row < height; ++row) {
            Row(pixels, stride, row)[column] = colour;
        }
    }
}

PaintImage OrbitDensityPixels(const OrbitDiagram& diagram) {
    PaintImage image;
    image.width = diagram.request.width;
    image.height = diagram.request.height;
    // Checked before the resize, where a negative size would turn into a huge unsigned one.
    if (image.width < 1 || image.height < 1) {
        return {};
    }
    image.pixels.resize(static_cast<std::size_t>(image.width) *
                        static_cast<std::size_t>(image.height));
    // Counts that do not match the size give an empty image, not one of unwritten pixels.
    if (!FillOrbitDensity(diagram, image.pixels.data(), image.width)) {
        return {};
    }
    return image;
}

PaintImage OrbitLyapunovPixels(std::span<const double> lyapunov, int height,
                               std::span<const int> escape) {
    PaintImage image;
    image.width = static_cast<int>(lyapunov.size());
    image.height = height;
    if (image.width < 1 || height < 1) {
        return {};
    }
    image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(height));
    FillOrbitLyapunovStrip(lyapunov, height, escape, image.pixels.data(), image.width);
    return image;
}

}  // namespace tarvel
