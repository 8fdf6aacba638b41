#include "tarvel_app.h"

#include <QCoreApplication>

#include "dialog_builder.h"
#include "tarvel_dlg.h"

bool CtarvelApp::InitInstance() {
    // Handed to the framework as the settings' home; nothing is read from or
    // written to it.
    QCoreApplication::setOrganizationName(QStringLiteral("Local AppWizard-Generated Applications"));

    CtarvelDlg dlg(m_services);
    CenterWindow(dlg);
    dlg.exec();
    return false;
}
