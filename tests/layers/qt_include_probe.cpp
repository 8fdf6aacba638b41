// Compiled against a Qt-free layer by the layer tests: it must not build.
#include <QWidget>
