#pragma once
// The About box: the icon, the program's name and version, and OK.

#include <QDialog>

namespace tarvel {

class CAboutDlg : public QDialog {
  public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};

}  // namespace tarvel
