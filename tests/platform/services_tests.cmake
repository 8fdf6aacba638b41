find_package(Qt6 REQUIRED COMPONENTS Test)

# Ends through ExitProcess, for the test that reads its exit status.
add_executable(services_exit_probe ${CMAKE_CURRENT_LIST_DIR}/services_exit_probe.cpp)
target_link_libraries(services_exit_probe PRIVATE tarvel_platform)

tarvel_test(services_tests QT
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/application_name_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/file_filter_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/services_fake_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/services_qt_test.cpp
    LIBS tarvel_platform Qt6::Test)
add_dependencies(services_tests services_exit_probe)
target_compile_definitions(services_tests PRIVATE
    TARVEL_SERVICES_EXIT_PROBE="$<TARGET_FILE:services_exit_probe>")
