// The Yes/No question of the Qt services: a QMessageBox with the warning
// icon, captioned with the application's name, No the default button, modal
// to the window it is asked over.
#include <QMessageBox>

#include "application_name.h"
#include "services_qt.h"

namespace tarvel {

bool QtServices::AskYesNo(QWidget* window, const std::string& text) {
    QMessageBox box(QMessageBox::Warning, QString::fromStdString(ApplicationName()),
                    QString::fromStdString(text), QMessageBox::Yes | QMessageBox::No,
                    Owner(window));
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    box.setWindowModality(Qt::WindowModal);
    box.setTextFormat(Qt::PlainText);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace tarvel
