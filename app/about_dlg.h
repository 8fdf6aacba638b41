#pragma once
// The About box: the icon, the program's name and version, and OK.

#include <QDialog>

class CAboutDlg : public QDialog {
  public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};
