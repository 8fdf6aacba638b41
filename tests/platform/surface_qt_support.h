#pragma once
// What the tests of the QImage surface share: a canvas of a colour no pen
// draws, the pixels that changed, and a picture of a region as text.

#include <QImage>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "surface_qt.h"

namespace tarvel::surface_test {

inline constexpr QRgb kBackground = 0xff336699u;  // neither white nor any pen
inline constexpr QRgb kWhite = 0xffffffffu;
inline constexpr QRgb kBlack = 0xff000000u;
inline constexpr int kHuge = 1 << 24;

using Pixel = std::pair<int, int>;
using PixelSet = std::set<Pixel>;

inline QImage Canvas(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kBackground);
    return image;
}

inline PixelSet PixelsNot(const QImage& image, QRgb color) {
    PixelSet pixels;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != color) {
                pixels.insert({x, y});
            }
        }
    }
    return pixels;
}

// One character per pixel: '.' background, 'o' white, '#' black, 'g' the dot
// pen's grey, 'r' red, '?' anything else.
inline std::vector<std::string> Art(const QImage& image, int left, int top, int width, int height) {
    std::vector<std::string> rows;
    for (int y = top; y < top + height; ++y) {
        std::string row;
        for (int x = left; x < left + width; ++x) {
            const QRgb pixel = image.pixel(x, y);
            row += pixel == kBackground           ? '.'
                   : pixel == kWhite              ? 'o'
                   : pixel == kBlack              ? '#'
                   : pixel == qRgb(100, 100, 100) ? 'g'
                   : pixel == qRgb(255, 0, 0)     ? 'r'
                                                  : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

inline PixelSet DrawLine(Pixel from, Pixel to, int size = 24) {
    QImage image = Canvas(size, size);
    QImageSurface dc(image);
    dc.MoveTo(from.first, from.second);
    dc.LineTo(to.first, to.second);
    return PixelsNot(image, kBackground);
}

}  // namespace tarvel::surface_test
