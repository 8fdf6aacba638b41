#include "about_dlg.h"

#include <QPushButton>

#include "app_icon.h"
#include "dialog_builder.h"
#include "dialog_templates.h"
#include "resource.h"

namespace tarvel {

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    const DialogControls controls = BuildDialog(*this, kAboutBoxTemplate, LoadIconResource);
    if (auto* ok = qobject_cast<QPushButton*>(controls.Control(IDOK))) {
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        ok->setFocus();
    }
    // Modal to the main dialog alone, not to the plot window.
    setWindowModality(Qt::WindowModal);
    CenterWindow(*this, parent);
}

}  // namespace tarvel
