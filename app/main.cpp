#include <QApplication>
#include <clocale>

#include "services_qt.h"
#include "tarvel_app.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.tarvel"));
    // Qt adopts the user's locale; the C library's numbers keep the period
    // for anything that formats through it.
    std::setlocale(LC_NUMERIC, "C");

    tarvel::QtServices services;
    tarvel::CtarvelApp app(services);
    app.InitInstance();
    return 0;
}
