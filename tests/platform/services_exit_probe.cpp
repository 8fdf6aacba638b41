// Ends itself through QtServices::ExitProcess with the code given as its one
// argument, so that a test can read the exit status the system reports.
#include <QApplication>
#include <string>

#include "services_qt.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const int code = argc > 1 ? std::stoi(argv[1]) : 0;
    tarvel::QtServices services;
    services.ExitProcess(code);
}
