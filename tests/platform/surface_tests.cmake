# The pixel rule and the recording surface need no display; the QImage
# surface's pixel conventions run under the QApplication main.
tarvel_test(surface_tests
    SOURCES
        pixel_test.cpp
        surface_recording_test.cpp
    LIBS tarvel_platform)

tarvel_test(surface_qt_tests
    SOURCES
        surface_qt_test.cpp
    LIBS tarvel_platform
    QT)
