#include "orbit_picture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "orbit_preview.h"

namespace tarvel {

std::uint8_t OrbitGreyLevel(std::uint32_t count, std::uint32_t maxCount) {
    if (count == 0) {
        return 255;
    }
    if (maxCount <= 1) {
        return kOrbitBusiestGrey;
    }
    const double depth = std::log(static_cast<double>(std::min(count, maxCount))) /
                         std::log(static_cast<double>(maxCount));
    const double grey = kOrbitSingleVisitGrey - depth * (kOrbitSingleVisitGrey - kOrbitBusiestGrey);
    return static_cast<std::uint8_t>(std::lround(std::clamp(grey, 0.0, 255.0)));
}

QImage OrbitDensityImage(const OrbitDiagram& diagram) {
    const int width = diagram.request.width;
    const int height = diagram.request.height;
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (width < 1 || height < 1 || diagram.counts.size() != pixels) {
        return {};
    }
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) {
        return {};
    }
    const bool escapes = diagram.escape.size() == static_cast<std::size_t>(width);
    const std::uint32_t maxCount = *std::max_element(diagram.counts.begin(), diagram.counts.end());
    // Counts never exceed the plotted iterations; a table for the usual counts
    // saves a logarithm per pixel.
    std::vector<std::uint8_t> greys;
    if (maxCount <= (1u << 16)) {
        greys.resize(maxCount + 1);
        for (std::uint32_t count = 0; count <= maxCount; ++count) {
            greys[count] = OrbitGreyLevel(count, maxCount);
        }
    }
    for (int row = 0; row < height; ++row) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (int column = 0; column < width; ++column) {
            const std::uint32_t count = diagram.Count(column, row);
            const int grey = greys.empty() ? OrbitGreyLevel(count, maxCount) : greys[count];
            line[column] =
                count == 0 && escapes && diagram.escape[static_cast<std::size_t>(column)] >= 0
                    ? kOrbitEscapeColour
                    : qRgb(grey, grey, grey);
        }
    }
    return image;
}

QImage OrbitLyapunovStrip(std::span<const double> lyapunov, int height,
                          std::span<const int> escape) {
    const int width = static_cast<int>(lyapunov.size());
    if (width < 1 || height < 1) {
        return {};
    }
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) {
        return {};
    }
    image.fill(Qt::white);
    const int zero = static_cast<int>(std::lround(OrbitStripOffset(0.0, height)));
    for (int column = 0; column < width; ++column) {
        const double lambda = lyapunov[static_cast<std::size_t>(column)];
        if (static_cast<std::size_t>(column) < escape.size() &&
            escape[static_cast<std::size_t>(column)] >= 0) {
            for (int row = 0; row < height; ++row) {
                reinterpret_cast<QRgb*>(image.scanLine(row))[column] = kOrbitEscapeColour;
            }
            continue;
        }
        if (std::isnan(lambda)) {
            continue;
        }
        // NaN is out; the offset is clamped to 0..height, so the rounding
        // below stays in range.
        const int end = static_cast<int>(std::lround(OrbitStripOffset(lambda, height)));
        const QRgb colour = lambda < 0 ? kOrbitOrderColour : kOrbitChaosColour;
        for (int row = std::min(zero, end); row < std::max(zero, end) && row < height; ++row) {
            reinterpret_cast<QRgb*>(image.scanLine(row))[column] = colour;
        }
    }
    return image;
}

std::optional<OrbitPreview> OrbitPreviewRects(const OrbitView& shownView, QSize shownSize,
                                              const OrbitView& view, QRect area, bool rowsToo) {
    const auto preview =
        OrbitPreviewOf(shownView, shownSize.width(), shownSize.height(), view,
                       PixelRect{area.x(), area.y(), area.width(), area.height()}, rowsToo);
    if (!preview) {
        return std::nullopt;
    }
    const auto toQt = [](const PaintRect& r) { return QRectF(r.x, r.y, r.width, r.height); };
    return OrbitPreview{toQt(preview->source), toQt(preview->target)};
}

std::vector<OrbitPreviewPiece> OrbitPreviewPieces(const OrbitPreview& preview) {
    const auto toPaint = [](const QRectF& r) {
        return PaintRect{r.x(), r.y(), r.width(), r.height()};
    };
    std::vector<OrbitPreviewPiece> pieces;
    for (const OrbitPreviewTile& tile :
         OrbitPreviewTiles({toPaint(preview.source), toPaint(preview.target)})) {
        pieces.push_back(
            {QRect(tile.source.x, tile.source.y, tile.source.width, tile.source.height),
             QRectF(tile.target.x, tile.target.y, tile.target.width, tile.target.height)});
    }
    return pieces;
}

}  // namespace tarvel
