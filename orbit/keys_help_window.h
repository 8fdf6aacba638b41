#pragma once
// A small window of its own that lists a window's keys and mouse actions
// (keys_help.h) in a table of two columns; Esc closes it. F1 opens it in the
// orbit diagram and in the explorer.

#include <QWidget>

#include "keys_help.h"

class QLabel;

namespace tarvel {

class KeysHelpWindow : public QWidget {
  public:
    // Kept above `parent`, which owns it; created hidden.
    KeysHelpWindow(const KeysHelp& help, QWidget* parent);

    // Shows the window, or raises it when it is open already, and gives it
    // the keyboard so that Esc reaches it.
    void ShowAndRaise();
    // The table as it is shown, in rich text.
    QLabel& Table() const { return *m_table; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QLabel* m_table = nullptr;
};

}  // namespace tarvel
