// The main dialog's own system menu and its keys (Alt+Space, Ctrl+D, Ctrl+E,
// Ctrl+U, a right click on the background), with the orbit diagram, the
// explorer and the Universality window beside the About item.
#include "tarvel_dlg.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QShortcut>

#include "keys_before_edits.h"
#include "resource.h"
#include "string_table.h"
#ifdef Q_OS_WIN
#include "system_menu_win.h"
#endif

namespace tarvel {

void CtarvelDlg::BuildSystemMenu() {
    // The window manager owns the title bar's menu, so the dialog offers its
    // own, on Alt+Space and on a right click on its background.
    m_systemMenu = new QMenu(this);
    m_systemMenu->addAction(tr("Mi&nimize"), this, [this] { showMinimized(); });
    m_systemMenu->addAction(tr("&Close"), this, [this] { reject(); });
    m_systemMenu->addAction(tr("&Orbit Diagram...\tCtrl+D"), this, [this] { OnOrbitDiagram(); });
    m_systemMenu->addAction(tr("&Explorer...\tCtrl+E"), this, [this] { OnExplorer(); });
    m_systemMenu->addAction(tr("&Universality...\tCtrl+U"), this, [this] { OnUniversality(); });
    const auto aboutText = LoadResourceString(IDS_ABOUTBOX);
    if (!aboutText.empty()) {
        const QString text = QString::fromUtf8(aboutText.data(), aboutText.size());
        m_systemMenu->addSeparator();
        m_systemMenu->addAction(text, this, [this] { OnSysCommand(IDM_ABOUTBOX); });
#ifdef Q_OS_WIN
        AppendSystemMenuItem(*this, IDM_ABOUTBOX, text);
#endif
    }
    auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), this);
    connect(shortcut, &QShortcut::activated, this,
            [this] { m_systemMenu->popup(mapToGlobal(QPoint(0, 0))); });
    const QKeySequence orbitKeys(Qt::CTRL | Qt::Key_D);
    const QKeySequence explorerKeys(Qt::CTRL | Qt::Key_E);
    // A line edit on X11 takes Ctrl+U too, to clear the line.
    const QKeySequence universalityKeys(Qt::CTRL | Qt::Key_U);
    connect(new QShortcut(orbitKeys, this), &QShortcut::activated, this,
            [this] { OnOrbitDiagram(); });
    connect(new QShortcut(explorerKeys, this), &QShortcut::activated, this,
            [this] { OnExplorer(); });
    connect(new QShortcut(universalityKeys, this), &QShortcut::activated, this,
            [this] { OnUniversality(); });
    new KeysBeforeEdits(*this, {orbitKeys, explorerKeys, universalityKeys});
}

void CtarvelDlg::contextMenuEvent(QContextMenuEvent* event) {
    m_systemMenu->popup(event->globalPos());
}

#ifdef Q_OS_WIN
bool CtarvelDlg::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    const int command = SystemCommandOf(message);
    if (command >= 0 && (command & 0xFFF0) == IDM_ABOUTBOX) {
        OnSysCommand(command);
        *result = 0;
        return true;
    }
    return QDialog::nativeEvent(eventType, message, result);
}
#endif

}  // namespace tarvel
