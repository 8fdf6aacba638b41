/*
 * Saves the cascade's table as tab- or comma-separated text under a name picked in a dialog.
 * SaveCascadeTable fills the request from what the last save remembered, settles the final path
 * and type from the name's extension, asks about a name it completed itself and hands the text to
 * the replacing write, whose outcome may become a message. The remembered folder and type live in
 * one static object for the whole program. A type is an index into kTableTypes throughout, so that
 * table and the filter list must keep the same order.
 */
#include "cascade_table_save.h"

#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <cctype>
#include <optional>

#include "figure_naming.h"
#include "services.h"

namespace tarvel {

namespace {

struct TableType {
    TableSeparator separator;
    const char* extension;
};

// In the order of kCascadeTableFilter.
constexpr TableType kTableTypes[] = {
    {TableSeparator::Tab, ".tsv"},
    {TableSeparator::Comma, ".csv"},
};

// The dialog starts from here next time, for this run of the program.
struct TableSaveMemory {
    std::string folder;  // empty until the first save
    int type = 0;        // an index into kTableTypes
};

// Returned by reference: what a save writes through it is where the next dialog starts, whichever
// window opens it.
TableSaveMemory& LastTableSave() {
    static TableSaveMemory memory;
    return memory;
}

std::string Quoted(const std::string& path) {
    return "\"" + path + "\"";
}

// An index outside the table, such as -1 or 2, becomes 0 (tab-separated), so the result can index
// kTableTypes without another check.
int TypeIndexAt(int filterIndex) {
    return filterIndex >= 0 && filterIndex < static_cast<int>(std::size(kTableTypes)) ? filterIndex
                                                                                      : 0;
}

// The extension of the name in `path`, in lower case; empty for none.
std::string ExtensionOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // A dot counts only inside the name: in "a.b/data" the last dot is at 1, before the name's
    // start at 4, so there is no extension.
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot < nameStart) {
        return {};
    }
    std::string extension = path.substr(dot);
    // The lambda takes an unsigned char because std::tolower is undefined for negative values
    // other than EOF, and a byte of a UTF-8 name may be negative as a plain char.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

struct TableTarget {
    std::string path;
    int type = 0;
};

// A name ending in .tsv or .csv (in any case) is saved as that type; any
// other gets the selected type's extension.
TableTarget ResolveTablePath(const std::string& path, int selected) {
    // With tab-separated selected, "t.CSV" keeps its name and is saved with commas, while "t.txt"
    // becomes "t.txt.tsv".
    const std::string extension = ExtensionOf(path);
    for (std::size_t i = 0; i < std::size(kTableTypes); ++i) {
        if (extension == kTableTypes[i].extension) {
            return {path, static_cast<int>(i)};
        }
    }
    // The extension is appended and replaces nothing. `selected` must be a valid index here, which
    // TypeIndexAt sees to in the caller.
    return {path + kTableTypes[selected].extension, selected};
}

}  // namespace

const char* const kCascadeTableFilter =
    "Tab-separated values (*.tsv)|*.tsv|"
    "Comma-separated values (*.csv)|*.csv||";

std::string CascadeTableWriteMessage(WriteOutcome outcome, const std::string& path) {
    switch (outcome) {
        case WriteOutcome::Written:
            return {};
        case WriteOutcome::CannotCreate:
            return "Cannot create the table file " + Quoted(path) + ".";
        case WriteOutcome::WriteFailed:
            return "Cannot write the table file " + Quoted(path) +
                   " completely (is the disk full?). The file was left as it was.";
        case WriteOutcome::ReplaceFailed:
            return "Cannot replace " + Quoted(path) +
                   ": it may be open in another program. The file was left as it was.";
        case WriteOutcome::WriteFailedInPlace:
            return "Cannot write the table file " + Quoted(path) +
                   " completely (is the disk full?). The file may be incomplete.";
    }
    return {};
}

bool SaveCascadeTable(Services& services, const CascadeTable& table, const std::string& caption,
                      QWidget* over) {
    TableSaveMemory& memory = LastTableSave();
    const char* const startExtension = kTableTypes[memory.type].extension;
    FileDialogRequest request;
    request.filter = kCascadeTableFilter;
    request.defaultName = SafeFileName(caption) + startExtension;
    request.defaultExtension = startExtension;
    request.initialFolder = memory.folder;
    request.overwritePrompt = true;
    request.selectedFilter = memory.type;
    request.over = over;
    const std::optional<FileDialogChoice> choice = services.SaveFileDialogWithType(request);
    // Leaves before the memory is touched, so the next dialog starts as this one did.
    if (!choice || choice->path.empty()) {
        return false;
    }
    const TableTarget target = ResolveTablePath(choice->path, TypeIndexAt(choice->filterIndex));
    const QFileInfo file(QString::fromStdString(target.path));
    // Remembered before the question and the write below, so the folder and type stay for the next
    // try even when this save is declined or fails.
    memory.folder = file.absolutePath().toStdString();
    memory.type = target.type;

    // The dialog asked about the name it confirmed; a name completed since
    // is asked about here.
    if (target.path != choice->path && file.exists() &&
        !services.AskYesNo(
            over, file.fileName().toStdString() + " already exists. Do you want to replace it?")) {
        return false;
    }
    // The separator follows the resolved type, not the dialog's filter, so that the text agrees
    // with the extension in the path.
    const WriteOutcome outcome = WriteFileReplacing(
        target.path, CascadeTableText(table, kTableTypes[target.type].separator));
    if (outcome != WriteOutcome::Written) {
        services.ShowMessageOver(over, CascadeTableWriteMessage(outcome, target.path),
                                 MessageKind::Error);
        return false;
    }
    return true;
}

}  // namespace tarvel
