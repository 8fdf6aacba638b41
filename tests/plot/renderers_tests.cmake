# The renderers, asserted on the display lists they record; and whole paints
# played onto a QImage.
tarvel_test(renderers_tests
    SOURCES
        paint_record_test.cpp
        plane_plot_test.cpp
        values_listing_test.cpp
        wave_plot_test.cpp
    LIBS tarvel_plot tarvel_platform tarvel_core)

tarvel_test(renderers_image_tests
    SOURCES
        renderers_image_test.cpp
    LIBS tarvel_plot tarvel_platform tarvel_core
    QT)
