#pragma once
// The orbit diagram's pictures as QImages (their pixels are
// orbit_diagram_pixels.h's), and where an older picture goes while a new view
// is being computed.

#include <QImage>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "orbit_diagram.h"
#include "orbit_diagram_pixels.h"
#include "orbit_strip_scale.h"

namespace tarvel {

// The counts as grey levels in an image of the diagram's size; null for an
// empty one. A column whose orbit left [0, 1] (diagram.escape) has
// kOrbitEscapeColour where white would be: its counts are partly the clamp's.
QImage OrbitDensityImage(const OrbitDiagram& diagram);

// One bar per column from the zero line to lambda: blue below zero (order),
// red above (chaos), nothing for NaN; a column whose orbit left [0, 1]
// (`escape` >= 0, when given) kOrbitEscapeColour all the way down. White
// elsewhere; the zero line is left to the window.
QImage OrbitLyapunovStrip(std::span<const double> lyapunov, int height,
                          std::span<const int> escape = {});

// Where the part of an older picture (of `shownView`, `shownSize` pixels) that
// lies in `view` goes in `area`, which shows `view`: the source rectangle in
// the picture and the target in the area. With `rowsToo` false only r maps and
// the picture's full height fills the area's. Nothing when they do not overlap
// or the picture would be stretched or shrunk beyond use (a few thousand
// times), where a blank area says more than a smear.
struct OrbitPreview {
    QRectF source;
    QRectF target;
};
std::optional<OrbitPreview> OrbitPreviewRects(const OrbitView& shownView, QSize shownSize,
                                              const OrbitView& view, QRect area, bool rowsToo);

// The preview's source as whole pixels of the picture, each piece with the
// part of the target it fills: the whole pixels inside the source, and where
// the source ends inside a pixel, that pixel stretched over its share. Drawn
// as copies of their pixels, the pieces show the source exactly and stay in
// the target, on painters that ignore a source rectangle or a clip (Qt's SVG
// generator ignores both).
struct OrbitPreviewPiece {
    QRect source;
    QRectF target;
};
std::vector<OrbitPreviewPiece> OrbitPreviewPieces(const OrbitPreview& preview);

}  // namespace tarvel
