find_package(Qt6 REQUIRED COMPONENTS Test)
tarvel_test(dialog_tests QT
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/dialog_fixture.h
        ${CMAKE_CURRENT_LIST_DIR}/tarvel_dlg_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/data_entry_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/plot_from_file_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/about_and_app_test.cpp
    LIBS tarvel_app tarvel_plot tarvel_platform tarvel_files tarvel_core Qt6::Test)
