#pragma once
// What the explorer's panels are made from, worked out the same way by the
// desktop window and the page: the frame to compute for the panels' size, and
// the texts the panels show for a frame.
#include <string>

#include "explorer_model.h"
#include "explorer_panels_picture.h"

namespace tarvel {

// A few curve points per device pixel column of the cobweb's plot, and a
// histogram bin per 4 pixels of the density's.
ExplorerRequest ExplorerRequestFor(const ExplorerState& state, const ExplorerPanelRects& rects,
                                   double devicePixelRatio);

// The panels' texts for `frame` (only `status` without one).
ExplorerPanelTexts ExplorerFrameTexts(const ExplorerFrame* frame, const std::string& status);

}  // namespace tarvel
