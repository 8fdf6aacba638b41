#pragma once
// The services' open and save dialogs on Qt: QFileDialog (the platform's
// native dialog where Qt offers one), modal to its owner, with the filter
// list shown by its texts alone, default name and suffix, initial folder,
// overwrite prompt and must-exist rule of the request. Not supported: the
// read-only box, which Qt does not have and the program never reads.

#include <QWidget>
#include <optional>

#include "services.h"

namespace tarvel {

enum class FileDialogMode {
    Open,
    Save,
    // A save dialog whose default suffix follows the selected type, so a name
    // typed without an extension gets the type's (Qt's own dialog also swaps
    // the extension of the typed name when the type changes).
    SaveWithType,
};

// The chosen path and type, or nothing when the user cancelled.
std::optional<FileDialogChoice> RunFileDialog(const FileDialogRequest& request, FileDialogMode mode,
                                              QWidget* owner);

}  // namespace tarvel
