#pragma once
// Where an older orbit diagram goes while the new view is being computed:
// stretched to where its part of the current view lies, in whole pixels.

#include <optional>
#include <vector>

#include "orbit_view.h"
#include "paint_types.h"

namespace tarvel {

// Where the part of an older picture (of `shownView`, `shownWidth` x
// `shownHeight` pixels) that lies in `view` goes in `area`, which shows
// `view`: the source rectangle in the picture and the target in the area.
// With `rowsToo` false only r maps and the picture's full height fills the
// area's. Nothing when they do not overlap or the picture would be stretched
// or shrunk beyond use (a few thousand times), where a blank area says more
// than a smear.
struct OrbitPreviewArea {
    PaintRect source;
    PaintRect target;
};
std::optional<OrbitPreviewArea> OrbitPreviewOf(const OrbitView& shownView, int shownWidth,
                                               int shownHeight, const OrbitView& view,
                                               PixelRect area, bool rowsToo);

// The preview's source as whole pixels of the picture, each piece with the
// part of the target it fills: the whole pixels inside the source, and where
// the source ends inside a pixel, that pixel stretched over its share. Drawn
// as copies of their pixels, the pieces show the source exactly and stay in
// the target, on painters that ignore a source rectangle or a clip (Qt's SVG
// generator ignores both).
struct OrbitPreviewTile {
    PixelRect source;
    PaintRect target;
};
std::vector<OrbitPreviewTile> OrbitPreviewTiles(const OrbitPreviewArea& preview);

}  // namespace tarvel
