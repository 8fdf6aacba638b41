/*
 * Makes a figure's bytes by replaying its display list or by calling its own paint function.
 * FigureBytes checks the size first and then picks the encoder: PNG encodes the pixels drawn by
 * FigureImage, while SVG and PDF share PaintFigure on a vector painter. Inside, a failure travels
 * as a null image or as empty bytes, which FigureBytes reports as NotDrawn.
 */
#include "figure_render.h"

#include <QBuffer>
#include <QFontInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <QWidget>
#include <cmath>
#include <string>

#include "application_name.h"
#include "figure_gif.h"
#include "surface_painter.h"
#include "surface_qt.h"

namespace tarvel {

namespace {

constexpr int kMaxDevicePixels = 32767;  // QImage's and the painters' safe range
constexpr double kScreenDpi = 96.0;
constexpr double kInchesPerMetre = 1.0 / 0.0254;

// The problem of a figure's size alone, which vector figures have too.
FigureProblem SizeProblem(const FigureSource& source) {
    if (source.width <= 0 || source.height <= 0) {
        return FigureProblem::Empty;
    }
    if (source.width > kMaxDevicePixels || source.height > kMaxDevicePixels) {
        return FigureProblem::TooLarge;
    }
    return FigureProblem::None;
}

std::string SizeText(const FigureSource& source) {
    return std::to_string(source.width) + " x " + std::to_string(source.height) + " pixels";
}

void PlayDrawing(const std::vector<SurfaceCall>& drawing, Surface& surface) {
    // The surfaces of figures do nothing for pauses and beeps.
    for (const SurfaceCall& call : drawing) {
        Replay(call, surface);
    }
}

QByteArray PngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A null image from FigureImage ends here too, so the caller has only empty bytes to test for.
    if (image.isNull() || !image.save(&buffer, "PNG")) {
        return {};
    }
    return bytes;
}

// The generator names the text font's family alone; a viewer without that
// font should still choose a monospace one, so the columns stay aligned. A
// style sheet says so, since it outranks the elements' own attributes: so it
// serves only a drawing, whose every text is in that font.
QByteArray WithGenericFamily(QByteArray svg) {
    const QByteArray family = QImageSurface::TextFont().family().toUtf8();
    const QByteArray style =
        "<style type=\"text/css\">text { font-family: \"" + family + "\", monospace; }</style>\n";
    // The style goes in just before the first <defs>; an SVG without one is returned unchanged.
    const qsizetype defs = svg.indexOf("<defs>");
    return defs < 0 ? svg : svg.insert(defs, style);
}

QByteArray SvgBytes(const FigureSource& source) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(source.width, source.height));
    generator.setViewBox(QRect(0, 0, source.width, source.height));
    generator.setResolution(static_cast<int>(kScreenDpi));
    generator.setTitle(QString::fromStdString(source.caption));
    generator.setDescription(QString::fromStdString("Drawn by " + ApplicationName()));
    QPainter painter;
    if (!painter.begin(&generator)) {
        return {};
    }
    PaintFigure(painter, source);
    // The generator completes its document when painting ends, so the bytes must not be used
    // before this call.
    painter.end();
    // A painted figure's texts keep the fonts they were painted in.
    return source.paint ? bytes : WithGenericFamily(bytes);
}

QByteArray PdfBytes(const FigureSource& source) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // One pixel to one point: 72 device units to the inch, on a page of the
    // plot's size without margins.
    writer.setResolution(72);
    // ExactMatch stops Qt from snapping to a standard page of nearly the same size: a plot of 596
    // x 841 would otherwise become A4.
    writer.setPageSize(QPageSize(QSizeF(source.width, source.height), QPageSize::Point, QString(),
                                 QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(QString::fromStdString(source.caption));
    writer.setCreator(QString::fromStdString(ApplicationName()));
    QPainter painter;
    if (!painter.begin(&writer)) {
        return {};
    }
    PaintFigure(painter, source);
    // The end of the PDF is written here; if that fails the bytes are an incomplete file and are
    // dropped.
    if (!painter.end()) {
        return {};
    }
    return bytes;
}

}  // namespace

FigureProblem FigureImageProblem(const FigureSource& source, double scale) {
    const double ratio = source.devicePixelRatio * scale;
    // The plain size is tested before the ratio, so an empty window is reported as Empty even when
    // its ratio is unusable as well.
    if (const FigureProblem size = SizeProblem(source); size != FigureProblem::None) {
        return size;
    }
    // The finite test is needed for NaN, which compares false with both bounds and would otherwise
    // pass.
    if (!std::isfinite(ratio) || ratio < 1.0 / 16 || ratio > 16) {
        return FigureProblem::RatioOutOfReach;
    }
    // The products are doubles, so they cannot overflow an int. A width of 20000 passes the plain
    // size test but gives 40000 at a ratio of 2, which is beyond 32767.
    if (source.width * ratio > kMaxDevicePixels || source.height * ratio > kMaxDevicePixels) {
        return FigureProblem::TooLargeAtRatio;
    }
    return FigureProblem::None;
}

std::string FigureProblemText(FigureProblem problem, const FigureSource& source, double scale) {
    // QString::number is the same in every locale: "2", "1e+06", "nan".
    const std::string ratio = QString::number(source.devicePixelRatio * scale).toStdString();
    switch (problem) {
        case FigureProblem::None:
            return {};
        case FigureProblem::Empty:
            return SizeText(source) + " hold no picture";
        case FigureProblem::TooLarge:
            return SizeText(source) + " is more than a picture can hold";
        case FigureProblem::TooLargeAtRatio:
            return SizeText(source) + " at a device pixel ratio of " + ratio +
                   " is more than a picture can hold";
        case FigureProblem::RatioOutOfReach:
            return "a device pixel ratio of " + ratio + " cannot be drawn at";
        case FigureProblem::NotDrawn:
            return "the picture could not be drawn (is the memory full?)";
    }
    // Reached only by a value outside the enumeration; the switch has no default.
    return {};
}

QImage FigureImage(const FigureSource& source, double scale) {
    const double ratio = source.devicePixelRatio * scale;
    if (FigureImageProblem(source, scale) != FigureProblem::None) {
        return {};
    }
    // Sized as the window sizes its backing image.
    QImage image(QSize(source.width, source.height) * ratio, QImage::Format_RGB32);
    // The size was accepted above, so a null image here means that its memory could not be
    // allocated.
    if (image.isNull()) {
        return {};
    }
    // With the ratio set, a QPainter on the image works in logical pixels, which is what
    // source.paint draws in.
    image.setDevicePixelRatio(ratio);
    // The resolution grows with the ratio, so the picture keeps its physical size: 3780 dots per
    // metre at a ratio of 1, 7559 at 2.
    const int dotsPerMetre = static_cast<int>(std::lround(kScreenDpi * kInchesPerMetre * ratio));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    // A new QImage holds uninitialised memory, so whatever the drawing leaves uncovered must be
    // filled first.
    image.fill(Qt::white);
    if (source.paint) {
        QPainter painter(&image);
        source.paint(painter);
        return image;
    }
    QImageSurface surface(image, ratio);
    PlayDrawing(source.drawing, surface);
    return image;
}

double FigureScale(FigureType type) {
    return type == FigureType::PngDouble ? 2.0 : 1.0;
}

FigureFile FigureBytes(const FigureSource& source, FigureType type) {
    // Vector figures have no device pixels, so only their plain size is checked: a ratio that
    // rules out a PNG does not stop an SVG or a PDF.
    const bool vector = type == FigureType::Svg || type == FigureType::Pdf;
    const FigureProblem problem =
        vector ? SizeProblem(source) : FigureImageProblem(source, FigureScale(type));
    if (problem != FigureProblem::None) {
        return {{}, problem};
    }
    QByteArray bytes;
    switch (type) {
        case FigureType::Png:
        case FigureType::PngDouble:
            bytes = PngBytes(FigureImage(source, FigureScale(type)));
            break;
        case FigureType::Svg:
            bytes = SvgBytes(source);
            break;
        case FigureType::Pdf:
            bytes = PdfBytes(source);
            break;
        case FigureType::Gif:
            bytes = GifBytes(source);
            break;
    }
    // The checks have passed by now, so empty bytes can only come from a painter, an image or an
    // encoder that failed.
    return {bytes, bytes.isEmpty() ? FigureProblem::NotDrawn : FigureProblem::None};
}

void PaintFigure(QPainter& painter, const FigureSource& source) {
    // The painter belongs to the caller; save and restore keep the pens, fonts and transforms set
    // while drawing from reaching what is painted next.
    painter.save();
    // A paint function takes precedence: when one is set, the display list is not played.
    if (source.paint) {
        source.paint(painter);
    } else {
        // The surface lives only in this block, so it is gone before the painter's state is
        // restored.
        PainterSurface surface(painter);
        PlayDrawing(source.drawing, surface);
    }
    painter.restore();
}

FigureSource FigureSourceOf(const QWidget& window) {
    FigureSource source;
    source.width = window.width();
    source.height = window.height();
    source.devicePixelRatio = window.devicePixelRatioF();
    source.caption = window.windowTitle().toStdString();
    return source;
}

QFont FigureTextFont(const QWidget& window) {
    QFont font = window.font();
    // fontInfo() gives the size actually in use on the screen, whereas pixelSize() of a font set
    // in points is -1. Setting it replaces the point size.
    font.setPixelSize(window.fontInfo().pixelSize());
    return font;
}

}  // namespace tarvel
