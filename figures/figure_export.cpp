#include "figure_export.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <string_view>

#include "safe_write.h"
#include "services.h"

namespace tarvel {

namespace {

// What the save dialog starts from next time, for this run of the program.
struct SaveMemory {
    std::string folder;  // empty until the first save
    FigureType type = FigureType::Png;
};

SaveMemory& LastSave() {
    static SaveMemory memory;
    return memory;
}

std::string Quoted(const std::string& path) {
    return "\"" + path + "\"";
}

std::string FileNameOf(const std::string& path) {
    return QFileInfo(QString::fromStdString(path)).fileName().toStdString();
}

}  // namespace

std::string FigureWriteMessage(WriteOutcome outcome, const std::string& path) {
    switch (outcome) {
        case WriteOutcome::Written:
            return {};
        case WriteOutcome::CannotCreate:
            return "Cannot create the figure file " + Quoted(path) + ".";
        case WriteOutcome::WriteFailed:
            return "Cannot write the figure file " + Quoted(path) +
                   " completely (is the disk full?). The file was left as it was.";
        case WriteOutcome::ReplaceFailed:
            return "Cannot replace " + Quoted(path) +
                   ": it may be open in another program. The file was left as it was.";
        case WriteOutcome::WriteFailedInPlace:
            return "Cannot write the figure file " + Quoted(path) +
                   " completely (is the disk full?). The file may be incomplete.";
    }
    return {};
}

bool SaveFigure(Services& services, const FigureSource& source, QWidget* over) {
    SaveMemory& memory = LastSave();
    const bool offered = source.offersAnimation || memory.type != FigureType::Gif;
    const FigureType startType = offered ? memory.type : FigureType::Png;
    FileDialogRequest request;
    request.filter = source.offersAnimation ? kAnimatedFigureFilter : kFigureFilter;
    request.defaultName = SafeFileName(source.caption) + FigureExtension(startType);
    request.defaultExtension = FigureExtension(startType);
    request.initialFolder = memory.folder;
    request.overwritePrompt = true;
    request.selectedFilter = FilterIndexOf(startType);
    request.over = over;
    const std::optional<FileDialogChoice> choice = services.SaveFileDialogWithType(request);
    if (!choice || choice->path.empty()) {
        return false;
    }
    const FigureTarget target = ResolveFigurePath(choice->path, FigureTypeAt(choice->filterIndex));
    const QFileInfo file(QString::fromStdString(target.path));

    // The dialog asked about the name it confirmed; a name completed since
    // is asked about here.
    if (target.path != choice->path && file.exists() &&
        !services.AskYesNo(
            over, FileNameOf(target.path) + " already exists. Do you want to replace it?")) {
        return false;
    }

    const FigureFile figure = FigureBytes(source, target.type);
    if (figure.problem != FigureProblem::None) {
        services.ShowMessageOver(
            over,
            "Cannot make the figure " + Quoted(target.path) + ": " +
                FigureProblemText(figure.problem, source, FigureScale(target.type)) + ".",
            MessageKind::Error);
        return false;
    }
    const QByteArray& bytes = figure.bytes;
    const WriteOutcome outcome = WriteFileReplacing(
        target.path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (outcome != WriteOutcome::Written) {
        services.ShowMessageOver(over, FigureWriteMessage(outcome, target.path),
                                 MessageKind::Error);
        return false;
    }
    // Only a folder that took the file is worth starting from again: one that
    // failed may be unwritable, or (as /proc) hang the dialog that lists it.
    memory.folder = file.absolutePath().toStdString();
    memory.type = target.type;
    return true;
}

bool CopyFigure(Services& services, const FigureSource& source, QWidget* over) {
    FigureProblem problem = FigureImageProblem(source);
    QImage image;
    FigureFile svg;
    if (problem == FigureProblem::None) {
        image = FigureImage(source);
        svg = FigureBytes(source, FigureType::Svg);
        problem = image.isNull() ? FigureProblem::NotDrawn : svg.problem;
    }
    if (problem != FigureProblem::None) {
        services.ShowMessageOver(
            over, "Cannot copy the figure: " + FigureProblemText(problem, source) + ".",
            MessageKind::Error);
        return false;
    }
    auto* data = new QMimeData;
    data->setImageData(image);
    data->setData(QStringLiteral("image/svg+xml"), svg.bytes);
    if (!source.values.empty()) {
        data->setText(QString::fromStdString(source.values));
    }
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setMimeData(data);  // takes the data
    // A clipboard the window system did not hand over keeps the old content.
    // Some systems answer with a copy of their own, which still holds the image.
    const QMimeData* now = clipboard->mimeData();
    if (now == nullptr || (now != data && !now->hasImage())) {
        services.ShowMessageOver(over, "Cannot copy the figure: the clipboard cannot be opened.",
                                 MessageKind::Error);
        return false;
    }
    return true;
}

bool PrintFigure(Services& services, const FigureSource& source, QWidget* over) {
    if (source.width <= 0 || source.height <= 0) {
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    // Also the print dialog's file name for printing to a file, which ends at
    // the name's last period: the caption's periods stay in the name.
    printer.setDocName(QString::fromStdString(SafeFileName(source.caption) + ".pdf"));
    printer.setPageOrientation(source.width > source.height ? QPageLayout::Landscape
                                                            : QPageLayout::Portrait);
    if (!services.ChooseFigurePrinter(printer, over)) {
        return false;
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        services.ShowMessageOver(
            over, "Cannot print the figure: the printer or its file cannot be opened.",
            MessageKind::Error);
        return false;
    }
    // The painter's origin is the printable area's top-left corner.
    const QRectF area = printer.pageRect(QPrinter::DevicePixel);
    const double scale = std::min(area.width() / source.width, area.height() / source.height);
    painter.translate((area.width() - source.width * scale) / 2, 0);
    painter.scale(scale, scale);
    painter.setClipRect(QRectF(0, 0, source.width, source.height));
    PaintFigure(painter, source);
    if (!painter.end()) {
        services.ShowMessageOver(over, "Cannot print the figure completely.", MessageKind::Error);
        return false;
    }
    return true;
}

}  // namespace tarvel
