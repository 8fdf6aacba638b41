#pragma once
// On Windows the dialog's real system menu gets the About item; elsewhere the
// window manager owns that menu and the dialog offers a menu of its own.

#include <QString>

class QWidget;

namespace tarvel {

// Appends a separator and the item `id` with `text` to the window's system
// menu.
void AppendSystemMenuItem(QWidget& window, int id, const QString& text);

// The command of a WM_SYSCOMMAND message, or -1 for any other message.
int SystemCommandOf(const void* message);

}  // namespace tarvel
