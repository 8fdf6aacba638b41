#pragma once
// Comparing a vector figure rendered back (antialiased) with the window's
// pixels (aliased): ink of a colour is a blend of white and that colour.

#include <QFontMetrics>
#include <QImage>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <map>
#include <variant>
#include <vector>

#include "recording_surface.h"
#include "surface_qt.h"

namespace tarvel::figure_pixels {

inline bool IsInk(QRgb pixel) {
    return qRed(pixel) < 250 || qGreen(pixel) < 250 || qBlue(pixel) < 250;
}

inline bool IsStrongInk(QRgb pixel) {
    return std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)}) < 128;
}

// The share of `ink` that, blended with white, comes nearest to `pixel`.
inline double BestBlend(QRgb pixel, QRgb ink) {
    const double p[3] = {255.0 - qRed(pixel), 255.0 - qGreen(pixel), 255.0 - qBlue(pixel)};
    const double i[3] = {255.0 - qRed(ink), 255.0 - qGreen(ink), 255.0 - qBlue(ink)};
    const double norm = i[0] * i[0] + i[1] * i[1] + i[2] * i[2];
    return norm == 0 ? 0.0 : (p[0] * i[0] + p[1] * i[1] + p[2] * i[2]) / norm;
}

// Whether `pixel` is white blended with at least `share` of `ink`, as an
// antialiased edge of that ink is, within a tolerance in every channel.
inline bool BlendsToward(QRgb pixel, QRgb ink, double share) {
    constexpr double kTolerance = 48;
    const double p[3] = {255.0 - qRed(pixel), 255.0 - qGreen(pixel), 255.0 - qBlue(pixel)};
    const double i[3] = {255.0 - qRed(ink), 255.0 - qGreen(ink), 255.0 - qBlue(ink)};
    const double t = BestBlend(pixel, ink);
    for (int c = 0; c < 3; ++c) {
        if (std::abs(p[c] - t * i[c]) > kTolerance) {
            return false;
        }
    }
    return t >= share;
}

// Whether the ink within two pixels of (x, y) is all of one colour: a line
// away from the others, where antialiasing blends with white alone.
inline bool InkAlone(const QImage& image, int x, int y) {
    const QRgb ink = image.pixel(x, y);
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const QPoint near(x + dx, y + dy);
            if (image.rect().contains(near) && IsInk(image.pixel(near)) &&
                image.pixel(near) != ink) {
                return false;
            }
        }
    }
    return true;
}

inline QRgb ToQRgb(ColorRef color) {
    return qRgb(static_cast<int>(color & 0xffu), static_cast<int>(color >> 8 & 0xffu),
                static_cast<int>(color >> 16 & 0xffu));
}

// The widest pen of each colour the drawing selects; black is the default.
inline std::map<QRgb, int> PenWidths(const std::vector<SurfaceCall>& drawing) {
    std::map<QRgb, int> widths{{qRgb(0, 0, 0), 1}};
    for (const SurfaceCall& call : drawing) {
        if (const auto* select = std::get_if<SelectObjectCall>(&call)) {
            int& width = widths[ToQRgb(select->pen.color)];
            width = std::max(width, select->pen.width);
        }
    }
    return widths;
}

// The opaque boxes of the drawing's texts, with a margin for the glyphs,
// which each renderer's text engine places in its own way.
inline QRegion TextBoxes(const std::vector<SurfaceCall>& drawing) {
    const QFontMetrics metrics(QImageSurface::TextFont());
    QRegion boxes;
    for (const SurfaceCall& call : drawing) {
        if (const auto* text = std::get_if<TextOutAtCall>(&call)) {
            const QString line = QString::fromStdString(text->text);
            boxes += QRect(text->x, text->y, metrics.horizontalAdvance(line), metrics.height())
                         .adjusted(-2, -2, 2, 2);
        }
    }
    return boxes;
}

// The share of the window's lone ink pixels (outside `skip`) where the render
// lacks a quarter of their colour: a line missing, moved or in another
// colour. Where lines cross or touch, antialiasing blends them, so only lone
// ink is compared. A 1-pixel line must be found on the same pixel; a wider
// one within a pixel, as the window widens a slanted wide line beyond the
// pen's width.
inline double MissingInk(const QImage& shown, const QImage& rendered, const QRegion& skip,
                         const std::map<QRgb, int>& penWidths) {
    int counted = 0;
    int missing = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb ink = shown.pixel(x, y);
            if (!IsInk(ink) || skip.contains(QPoint(x, y)) || !InkAlone(shown, x, y)) {
                continue;
            }
            ++counted;
            const auto pen = penWidths.find(ink);
            const int reach = pen != penWidths.end() && pen->second > 1 ? 1 : 0;
            bool found = false;
            for (int dy = -reach; dy <= reach && !found; ++dy) {
                for (int dx = -reach; dx <= reach && !found; ++dx) {
                    const QPoint near(x + dx, y + dy);
                    found = rendered.rect().contains(near) &&
                            BlendsToward(rendered.pixel(near), ink, 0.25);
                }
            }
            missing += found ? 0 : 1;
        }
    }
    return counted == 0 ? 0.0 : static_cast<double>(missing) / counted;
}

// The share of the render's strong ink (outside `skip`) with no ink of the
// window within a pixel: what the window does not draw. Crossing lines blend
// their colours, so only the presence of ink counts.
inline double StrayInk(const QImage& rendered, const QImage& shown, const QRegion& skip) {
    int counted = 0;
    int stray = 0;
    for (int y = 0; y < rendered.height(); ++y) {
        for (int x = 0; x < rendered.width(); ++x) {
            if (!IsStrongInk(rendered.pixel(x, y)) || skip.contains(QPoint(x, y))) {
                continue;
            }
            ++counted;
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy) {
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    const QPoint near(x + dx, y + dy);
                    found = shown.rect().contains(near) && IsInk(shown.pixel(near));
                }
            }
            stray += found ? 0 : 1;
        }
    }
    return counted == 0 ? 0.0 : static_cast<double>(stray) / counted;
}

// The amount of `colour` in the image (outside `skip`): the shares of it
// blended into each pixel, summed. A line too thin or too thick changes it.
inline double InkOf(const QImage& image, QRgb colour, const QRegion& skip) {
    double amount = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (!skip.contains(QPoint(x, y)) && BlendsToward(pixel, colour, 0.0)) {
                amount += BestBlend(pixel, colour);
            }
        }
    }
    return amount;
}

}  // namespace tarvel::figure_pixels
