# Thousands of runs in one process, and runs ended mid-animation: one plot
# window at the end, a flat heap, no call into a deleted window.
find_package(Qt6 REQUIRED COMPONENTS Test)
tarvel_test(load_tests QT
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/load_test.cpp
    LIBS tarvel_app tarvel_plot tarvel_platform tarvel_files tarvel_core Qt6::Test
    LABELS load)
