#pragma once
// A window's figure made through its keys, as the user makes it, and read
// back as an image: PNG as saved, SVG rendered by QSvgRenderer, PDF (and a
// printed page, which a PDF file stands in for) rasterised by pdftoppm.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QString>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include "explorer_link.h"
#include "figure_naming.h"
#include "services_fake.h"

namespace tarvel::figure_through_keys {

enum class Output { Png, PngDouble, Svg, Pdf, Printed };

inline const char* NameOf(Output output) {
    switch (output) {
        case Output::Png:
            return "PNG";
        case Output::PngDouble:
            return "PNG x2";
        case Output::Svg:
            return "SVG";
        case Output::Pdf:
            return "PDF";
        case Output::Printed:
            return "printed page";
    }
    return "";
}

class ExplorerLinkStub : public ExplorerLink {
  public:
    ExplorerValues DialogValues() override { return {}; }
    void SetValues(double /*r*/, double /*x0*/) override {}
};

// Whether PDF figures can be read back here (CMake found pdftoppm).
inline bool CanRasterisePdf() {
    return !QStringLiteral(TARVEL_PDFTOPPM).isEmpty();
}

// A PDF page as an image, `dpi` pixels to the inch; null without pdftoppm.
inline QImage RasterisedPdf(const QString& pdf, int dpi) {
    const QString tool = QStringLiteral(TARVEL_PDFTOPPM);
    if (tool.isEmpty()) {
        return {};
    }
    const QString stem = pdf + QStringLiteral(".page");
    QProcess process;
    process.start(tool, {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                         QStringLiteral("-singlefile"), pdf, stem});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        return {};
    }
    return QImage(stem + QStringLiteral(".png"));
}

inline FigureType TypeOf(Output output) {
    return output == Output::Png         ? FigureType::Png
           : output == Output::PngDouble ? FigureType::PngDouble
           : output == Output::Svg       ? FigureType::Svg
                                         : FigureType::Pdf;
}

// Where Figure() has the file of `output` written, in `folder`.
inline QString FigureFile(const QTemporaryDir& folder, Output output) {
    return folder.filePath(QStringLiteral("figure%1").arg(static_cast<int>(output))) +
           QString::fromStdString(FigureExtension(TypeOf(output)));
}

// The figure of `window` (whose figure keys go to `services`) in `output`, as
// an image; SVG and PDF rasterised at `scale` pixels to the window's one
// (the printed page always at 300 dpi).
inline QImage Figure(QWidget& window, FakeServices& services, Output output,
                     const QTemporaryDir& folder, int scale) {
    QApplication::setActiveWindow(&window);
    const QString file = FigureFile(folder, output);
    if (output == Output::Printed) {
        services.printAnswers.push_back(file.toStdString());
        QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier);
        return RasterisedPdf(file, 300);
    }
    const FigureType type = TypeOf(output);
    services.fileDialogAnswers.push_back(file.toStdString());
    services.fileTypeAnswers.push_back(FilterIndexOf(type));
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    if (output == Output::Svg) {
        QSvgRenderer svg(file);
        QImage image(window.size() * scale, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        svg.render(&painter);
        return image;
    }
    if (output == Output::Pdf) {
        return RasterisedPdf(file, scale * 72);  // a point per window pixel
    }
    return QImage(file);
}

}  // namespace tarvel::figure_through_keys
