#pragma once
// The services' message box on Qt: a modal QMessageBox with an OK button, the
// warning icon for a notice and the critical icon for an error, captioned
// with the application's name, the text plain. Ctrl+C copies the caption, the
// text and the buttons as Windows lays them out (Qt does that on Windows only).

#include <QWidget>
#include <string>

#include "services.h"

namespace tarvel {

// Shows the box modal to `owner` (application-modal when null) and returns
// when it is closed.
void RunMessageBox(QWidget* owner, const std::string& text, MessageKind kind);

}  // namespace tarvel
