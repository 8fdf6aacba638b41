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

void ReportWrite(Services& services, WriteOutcome outcome, const std::string& path) {
    switch (outcome) {
        case WriteOutcome::Written:
            return;
        case WriteOutcome::CannotCreate:
            services.ShowMessage("Cannot create the figure file " + Quoted(path) + ".",
                                 MessageKind::Error);
            return;
        case WriteOutcome::WriteFailed:
            services.ShowMessage("Cannot write the figure file " + Quoted(path) +
                                     " completely (is the disk full?). "
                                     "The file was left as it was.",
                                 MessageKind::Error);
            return;
        case WriteOutcome::WriteFailedInPlace:
            services.ShowMessage("Cannot write the figure file " + Quoted(path) +
                                     " completely (is the disk full?). "
                                     "The file may be incomplete.",
                                 MessageKind::Error);
            return;
    }
}

}  // namespace

bool SaveFigure(Services& services, const FigureSource& source) {
    SaveMemory& memory = LastSave();
    FileDialogRequest request;
    request.filter = kFigureFilter;
    request.defaultName = SafeFileName(source.caption) + FigureExtension(memory.type);
    request.defaultExtension = FigureExtension(memory.type);
    request.initialFolder = memory.folder;
    request.overwritePrompt = true;
    request.selectedFilter = FilterIndexOf(memory.type);
    const std::optional<FileDialogChoice> choice = services.SaveFileDialogWithType(request);
    if (!choice || choice->path.empty()) {
        return false;
    }
    const FigureTarget target = ResolveFigurePath(choice->path, FigureTypeAt(choice->filterIndex));
    memory.folder = QFileInfo(QString::fromStdString(target.path)).absolutePath().toStdString();
    memory.type = target.type;

    const QByteArray bytes = FigureBytes(source, target.type);
    if (bytes.isEmpty()) {
        services.ShowMessage("Cannot make the figure for " + Quoted(target.path) + ".",
                             MessageKind::Error);
        return false;
    }
    const WriteOutcome outcome = WriteFileReplacing(
        target.path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    ReportWrite(services, outcome, target.path);
    return outcome == WriteOutcome::Written;
}

void CopyFigure(const FigureSource& source) {
    const QImage image = FigureImage(source);
    if (image.isNull()) {
        return;
    }
    auto* data = new QMimeData;
    data->setImageData(image);
    data->setData(QStringLiteral("image/svg+xml"), FigureBytes(source, FigureType::Svg));
    QGuiApplication::clipboard()->setMimeData(data);  // takes the data
}

bool PrintFigure(Services& services, const FigureSource& source) {
    if (source.width <= 0 || source.height <= 0) {
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    // Also the print dialog's file name for printing to a file, which ends at
    // the name's last period: the caption's periods stay in the name.
    printer.setDocName(QString::fromStdString(SafeFileName(source.caption) + ".pdf"));
    printer.setPageOrientation(source.width > source.height ? QPageLayout::Landscape
                                                            : QPageLayout::Portrait);
    if (!services.ChooseFigurePrinter(printer)) {
        return false;
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        services.ShowMessage("Cannot print the figure: the printer or its file cannot be opened.",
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
        services.ShowMessage("Cannot print the figure completely.", MessageKind::Error);
        return false;
    }
    return true;
}

}  // namespace tarvel
