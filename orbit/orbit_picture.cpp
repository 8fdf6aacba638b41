/*
 * Adapts the Qt-free pixel and rectangle routines to Qt's types. The two image functions check
 * sizes, allocate an RGB32 image and let a fill routine write straight into its memory through
 * Words and Stride. The two preview functions convert rectangles to plain structs, call the
 * arithmetic, and convert back; no state is kept between calls.
 */
#include "orbit_picture.h"

#include <vector>

#include "orbit_preview.h"

namespace tarvel {

namespace {

// Format_RGB32 stores a pixel in 32 bits, so its buffer can be written as words; valid only while
// `image` lives.
std::uint32_t* Words(QImage& image) {
    return reinterpret_cast<std::uint32_t*>(image.bits());
}

// In words, not bytes, to match Words: 900 RGB32 pixels take 3600 bytes a line, a stride of 900.
int Stride(const QImage& image) {
    return static_cast<int>(image.bytesPerLine() / 4);
}

}  // namespace

QImage OrbitDensityImage(const OrbitDiagram& diagram) {
    const int width = diagram.request.width;
    const int height = diagram.request.height;
    // Widened before multiplying, so that a large diagram can't overflow int.
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (width < 1 || height < 1 || diagram.counts.size() != pixels) {
        return {};
    }
    QImage image(width, height, QImage::Format_RGB32);
    // The null test comes first, so a failed allocation is never written to.
    if (image.isNull() || !FillOrbitDensity(diagram, Words(image), Stride(image))) {
        return {};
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
    FillOrbitLyapunovStrip(lyapunov, height, escape, Words(image), Stride(image));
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
        // Source pixels stay whole, while targets keep their fractions.
        pieces.push_back(
            {QRect(tile.source.x, tile.source.y, tile.source.width, tile.source.height),
             QRectF(tile.target.x, tile.target.y, tile.target.width, tile.target.height)});
    }
    return pieces;
}

}  // namespace tarvel
