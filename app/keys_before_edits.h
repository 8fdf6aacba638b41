#pragma once
// Window keys that win over a line edit's own. On X11 a line edit takes
// Ctrl+D and Ctrl+E as its emacs keys (delete a character, go to the end of
// the line) and so would swallow the dialog's keys while a box has the
// keyboard. The filter refuses those keys' shortcut override in every line
// edit of the window, so the window's shortcuts fire wherever its focus is.

#include <QKeySequence>
#include <QList>
#include <QObject>

class QWidget;

namespace tarvel {

class KeysBeforeEdits : public QObject {
  public:
    // Watches the line edits `window` has now; lives as long as the window.
    KeysBeforeEdits(QWidget& window, QList<QKeySequence> keys);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QList<QKeySequence> m_keys;
};

}  // namespace tarvel
