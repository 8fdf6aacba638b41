#pragma once
// A figure as a GIF (giflib). A drawing with pauses (the plane plot) becomes
// its animation: the frames replay the drawing on the animation's clock and
// the last frame is the finished window, held kFinalHoldCentiseconds, then
// the GIF loops. A drawing without pauses, or a painted figure, is one frame.
//
// Browsers slow down frames shorter than 2 cs, so consecutive pauses are
// merged into frames of at least 2 cs, each showing the picture as it was
// when its first pause began (never a stroke before its time). The frames'
// delays are the pauses' running sum rounded to centiseconds, so the frames
// before the last add up to the pauses' whole time. The palette holds the
// picture's own colours exactly; only a figure of more than 256 colours is
// reduced, frame by frame.

#include <QByteArray>
#include <QImage>
#include <vector>

#include "figure_render.h"

namespace tarvel {

inline constexpr int kMinFrameCentiseconds = 2;
inline constexpr int kFinalHoldCentiseconds = 200;

struct GifFrame {
    QImage image;          // the whole picture at this frame, in device pixels
    int centiseconds = 0;  // how long it shows
};

// The frames in order, the finished picture last; empty when the figure
// cannot be made (see FigureImage).
std::vector<GifFrame> GifFrames(const FigureSource& source);

// The GIF file's bytes; empty when the figure cannot be made.
QByteArray GifBytes(const FigureSource& source);

}  // namespace tarvel
