#include "file_dialog_qt.h"

#include <QFileDialog>
#include <QFileInfo>
#include <cstddef>
#include <vector>

#include "file_filter.h"

namespace tarvel {

namespace {

// The extension of a filter's first pattern, "svg" for "*.svg"; empty for
// patterns such as "*.*" or "*".
QString PatternExtension(const FileFilter& filter) {
    const QString first = QString::fromStdString(filter.pattern).section(QLatin1Char(';'), 0, 0);
    const QString extension = first.startsWith(QLatin1String("*.")) ? first.mid(2) : QString();
    if (extension.contains(QLatin1Char('*')) || extension.contains(QLatin1Char('?'))) {
        return {};
    }
    return extension;
}

// The entry of `nameFilters` that the dialog names `selected`: Qt names an
// entry as it shows it, without the patterns that HideNameFilterDetails hides
// ("SVG Drawing" for "SVG Drawing (*.svg)"). The first entry when none.
int FilterIndex(const QStringList& nameFilters, const QString& selected) {
    for (qsizetype i = 0; i < nameFilters.size(); ++i) {
        const QString& entry = nameFilters[i];
        if (entry == selected || entry.startsWith(selected + QLatin1String(" ("))) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

}  // namespace

std::optional<FileDialogChoice> RunFileDialog(const FileDialogRequest& request, FileDialogMode kind,
                                              QWidget* owner) {
    const QFileDialog::AcceptMode mode =
        kind == FileDialogMode::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave;
    const bool typed = kind == FileDialogMode::SaveWithType;
    QFileDialog dialog(owner);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setAcceptMode(mode);
    if (mode == QFileDialog::AcceptSave) {
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    } else {
        dialog.setFileMode(request.fileMustExist ? QFileDialog::ExistingFile
                                                 : QFileDialog::AnyFile);
    }
    // The list shows the display texts alone, as the Windows file dialogs do; the
    // patterns still filter. Qt has no read-only box: readOnlyBox is not shown,
    // since the program never reads the box.

    const std::vector<FileFilter> filters = ParseFileFilter(request.filter);
    QStringList nameFilters;
    for (const FileFilter& filter : filters) {
        nameFilters.append(QString::fromStdString(NameFilter(filter)));
    }
    if (!nameFilters.isEmpty()) {
        dialog.setOption(QFileDialog::HideNameFilterDetails);
        dialog.setNameFilters(nameFilters);
        const bool known =
            request.selectedFilter >= 0 && request.selectedFilter < nameFilters.size();
        dialog.selectNameFilter(nameFilters.at(known ? request.selectedFilter : 0));
    }

    // A folder that does not exist leaves the dialog where Qt places it: the
    // folder of the last accepted dialog, else the working folder.
    const QString folder = QString::fromStdString(request.initialFolder);
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
        dialog.setDirectory(folder);
    }

    QString suffix = QString::fromStdString(request.defaultExtension);
    if (suffix.startsWith(QLatin1Char('.'))) {
        suffix.remove(0, 1);
    }
    dialog.setDefaultSuffix(suffix);
    if (typed) {
        QObject::connect(
            &dialog, &QFileDialog::filterSelected, &dialog, [&dialog, &filters, &nameFilters] {
                const auto index =
                    static_cast<std::size_t>(FilterIndex(nameFilters, dialog.selectedNameFilter()));
                if (index < filters.size()) {
                    dialog.setDefaultSuffix(PatternExtension(filters[index]));
                }
            });
    }
    if (!request.defaultName.empty()) {
        dialog.selectFile(QString::fromStdString(request.defaultName));
    }

    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) {
        return std::nullopt;
    }
    return FileDialogChoice{files.front().toStdString(),
                            FilterIndex(nameFilters, dialog.selectedNameFilter())};
}

}  // namespace tarvel
