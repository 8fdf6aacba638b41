/*
 * Adds an item to the native system menu and reads commands back from window messages.
 */
#include "system_menu_win.h"

#include <windows.h>
#include <QWidget>

namespace tarvel {

void AppendSystemMenuItem(QWidget& window, int id, const QString& text) {
    // FALSE asks for the window's own copy of the menu, which may be changed.
    HMENU menu = GetSystemMenu(reinterpret_cast<HWND>(window.winId()), FALSE);
    if (menu == nullptr) {
        return;
    }
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(id),
                reinterpret_cast<const wchar_t*>(text.utf16()));
}

int SystemCommandOf(const void* message) {
    const MSG* msg = static_cast<const MSG*>(message);
    return msg->message == WM_SYSCOMMAND ? static_cast<int>(msg->wParam) : -1;
}

}  // namespace tarvel
