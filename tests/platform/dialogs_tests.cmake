tarvel_test(dialogs_tests QT
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/data_exchange_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/dialog_builder_test.cpp
    LIBS tarvel_platform)
