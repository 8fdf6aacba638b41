#include "tarvel_app.h"

#include <QCoreApplication>

#include "dialog_builder.h"
#include "services.h"
#include "tarvel_dlg.h"

namespace tarvel {

bool CtarvelApp::InitInstance() {
    // Handed to the framework as the settings' home; nothing is read from or
    // written to it.
    QCoreApplication::setOrganizationName(QStringLiteral("Local AppWizard-Generated Applications"));

    CtarvelDlg dlg(m_services);
    m_services.SetMainWindow(&dlg);
    // Modal to nothing: the plot window, which has no owner, stays usable
    // while the dialog runs; the dialog's own boxes are modal to it.
    dlg.setWindowModality(Qt::WindowModal);
    CenterWindow(dlg);
    dlg.exec();
    m_services.SetMainWindow(nullptr);
    return false;
}

}  // namespace tarvel
