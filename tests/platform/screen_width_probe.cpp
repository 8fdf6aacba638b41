// Prints QtServices::ScreenWidth, so that a test can ask it under a screen
// layout of its own (the offscreen platform's configfile option).
#include <QApplication>
#include <cstdio>

#include "services_qt.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    tarvel::QtServices services;
    std::printf("%d\n", services.ScreenWidth());
    return 0;
}
