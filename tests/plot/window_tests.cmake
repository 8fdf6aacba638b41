find_package(Qt6 REQUIRED COMPONENTS Test)
tarvel_test(window_tests QT
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/picture_window_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/point_readout_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/points_export_test.cpp
    LIBS tarvel_plot tarvel_platform tarvel_files tarvel_core Qt6::Test)
