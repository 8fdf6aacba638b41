#pragma once
// The pixels of a 1-pixel line and of a rectangle's or an ellipse's outline
// and inside, as the device sets them, for every surface that writes pixels
// (the desktop's QImage, the page's RGBA buffer). Wider lines are in
// wide_line.h.
//
// A thin line runs from (x0, y0) up to, not including, (x1, y1): one pixel per
// step along its major axis, the minor coordinate rounded to nearest, an exact
// half going to the smaller coordinate. A dotted line leaves 3 pixels white
// after every 3 inked ones.
//
// A shape covers left..right-1 x top..bottom-1; an ellipse holds the pixels
// whose centres lie inside the ellipse inscribed in that box. Its pixels
// within the pen's width of its edge, along the row or across rows, are
// inked, the rest white (the white brush).

#include <cstdint>
#include <functional>

#include "surface.h"

namespace tarvel {

enum class PixelInk { Pen, White };

// Receives the pixels xFrom..xTo (both inclusive) of row y, and their ink.
using PixelSpanSink =
    std::function<void(std::int64_t y, std::int64_t xFrom, std::int64_t xTo, PixelInk ink)>;

// The pen's width in pixels, 1 up to the widest pen a line is drawn with.
int SurfacePenWidth(const Pen& pen);

// Only pixels inside 0..clipWidth-1 x 0..clipHeight-1 are handed over.
void RasteriseThinLine(int x0, int y0, int x1, int y1, bool dotted, int clipWidth, int clipHeight,
                       const PixelSpanSink& pixels);

// Only the rows 0..clipHeight-1 are visited; spans may reach beyond the clip's
// columns, which the sink cuts.
void RasteriseShape(bool ellipse, int left, int top, int right, int bottom, int penWidth,
                    int clipHeight, const PixelSpanSink& spans);

}  // namespace tarvel
