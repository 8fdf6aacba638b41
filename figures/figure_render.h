#pragma once
// A plot window's figure in each format, made from the window's whole display
// list, never from its backing image: a figure taken during the plane plot's
// animation is the finished plot, and taking it leaves the animation alone.
//
// PNG: the drawing played onto a fresh image with the pixel-exact surface at
// the window's device pixel ratio (times two for the double resolution), which
// is the window's picture once drawn; its resolution is set so that it imports
// at the window's size. SVG and PDF: the drawing on the vector surface, one
// pixel to one SVG user unit (sized for 96 pixels to the inch) and one PDF
// point (a page of exactly the plot's size). GIF: see figure_gif.h.

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <functional>
#include <string>
#include <vector>

#include "figure_naming.h"
#include "recording_surface.h"

class QPainter;
class QWidget;

namespace tarvel {

struct FigureSource {
    std::vector<SurfaceCall> drawing;  // the whole display list, pauses and beeps included
    // A window drawn with QPainter rather than a display list (the orbit
    // diagram) paints itself here instead, in logical pixels; pictures it
    // draws stay pictures in SVG and PDF, lines and text stay vectors.
    std::function<void(QPainter&)> paint;
    int width = 0;  // the plot's size in logical pixels
    int height = 0;
    double devicePixelRatio = 1.0;  // the window's
    std::string caption;            // the window's
    // The window animates its drawing (the plane plot): its save dialog also
    // offers the GIF animation.
    bool offersAnimation = false;
    // The plotted values as tab-separated text (a header row, then one row per
    // step), copied beside the picture; empty for none.
    std::string values;
};

// Why a figure cannot be made.
enum class FigureProblem {
    None,
    Empty,            // no pixels across or down
    TooLarge,         // beyond 32767 pixels across or down
    TooLargeAtRatio,  // beyond 32767 device pixels at the ratio asked for
    RatioOutOfReach,  // a device pixel ratio not finite, or beyond 1/16..16
    NotDrawn,         // the painter or the encoder failed (out of memory)
};

// What keeps the window's picture at `scale` times its device pixel ratio
// from being made; None when nothing does.
FigureProblem FigureImageProblem(const FigureSource& source, double scale = 1.0);

// The problem in words for a message, such as "0 x 10 pixels hold no
// picture"; `scale` as asked of FigureImageProblem.
std::string FigureProblemText(FigureProblem problem, const FigureSource& source,
                              double scale = 1.0);

// The window's picture at `scale` times its device pixel ratio; a null image
// when FigureImageProblem names a problem.
QImage FigureImage(const FigureSource& source, double scale = 1.0);

struct FigureFile {
    QByteArray bytes;  // empty when the figure cannot be made
    FigureProblem problem = FigureProblem::None;
};

// The file's bytes in `type`, or why they cannot be made.
FigureFile FigureBytes(const FigureSource& source, FigureType type);

// The scale of the window's device pixel ratio a PNG or GIF of `type` is
// made at.
double FigureScale(FigureType type);

// Draws the figure with the vector surface on `painter`, in the painter's
// current transform (logical pixels).
void PaintFigure(QPainter& painter, const FigureSource& source);

// The window's part of its figure: its size in logical pixels, its device
// pixel ratio and its caption; the drawing and the values are the caller's.
FigureSource FigureSourceOf(const QWidget& window);

// The font of `window` at the pixel size it has on the window's screen, for a
// window that paints its own figure: text in it keeps its size relative to
// the plot on every device. A point size resolves at each device's
// resolution: 72 dpi on a PDF page, twice the screen's in a double PNG, the
// printer's 1200 under a painter already scaled to the page.
QFont FigureTextFont(const QWidget& window);

}  // namespace tarvel
