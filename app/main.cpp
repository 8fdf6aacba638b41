#include <QApplication>
#include <QLabel>

#include "run_setup.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    RunRecord record;
    PrepareRun(record, FORMAT_VALUES, 5, 3.8, 0.9, 0, 1024, [](const std::string&) {}, [](int) {});
    QLabel label(QString::fromStdString(record.m_strTitle));
    label.show();
    return application.exec();
}
