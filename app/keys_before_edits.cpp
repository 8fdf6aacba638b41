/*
 * Puts one filter object in front of the line edits found at construction; it answers
 * ShortcutOverride for the listed keys and passes other events on.
 */
#include "keys_before_edits.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>
#include <utility>

namespace tarvel {

KeysBeforeEdits::KeysBeforeEdits(QWidget& window, QList<QKeySequence> keys)
    : QObject(&window), m_keys(std::move(keys)) {
    for (QLineEdit* edit : window.findChildren<QLineEdit*>()) {
        edit->installEventFilter(this);
    }
}

bool KeysBeforeEdits::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (m_keys.contains(QKeySequence(key->keyCombination()))) {
            // Not accepted: the shortcut map goes on to the window's keys.
            event->ignore();
            // True ends delivery here, so the edit never sees the event and cannot accept it.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tarvel
