# The program's resources: dialog templates, strings and icon as the program
# loads them, and the files an installation carries, checked by their tools.
set(resources_dir ${PROJECT_SOURCE_DIR}/app/resources)

tarvel_test(resources_tests QT
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/resources_dialog_templates_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/resources_icon_test.cpp
    LIBS tarvel_resources tarvel_platform)
target_compile_definitions(resources_tests PRIVATE
    TARVEL_RESOURCES_DIR="${resources_dir}")

find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
    add_test(NAME resources.icon_files
        COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/resources_check_icon.py
                ${resources_dir})
else()
    message(STATUS "Python 3 not found: the icon file check is not run")
endif()

# A missing tool disables its test rather than failing it, so it shows in
# CTest's summary.
find_program(TARVEL_DESKTOP_FILE_VALIDATE desktop-file-validate)
add_test(NAME resources.desktop_entry
    COMMAND ${TARVEL_DESKTOP_FILE_VALIDATE} ${resources_dir}/tarvel.desktop)
# Hints are fine; warnings and errors are not.
set_tests_properties(resources.desktop_entry PROPERTIES
    FAIL_REGULAR_EXPRESSION "warning|error")
if(NOT TARVEL_DESKTOP_FILE_VALIDATE)
    set_tests_properties(resources.desktop_entry PROPERTIES DISABLED TRUE)
endif()

find_program(TARVEL_APPSTREAMCLI appstreamcli)
add_test(NAME resources.metainfo
    COMMAND ${TARVEL_APPSTREAMCLI} validate --no-net ${resources_dir}/io.github.tarvel.metainfo.xml)
if(NOT TARVEL_APPSTREAMCLI)
    set_tests_properties(resources.metainfo PROPERTIES DISABLED TRUE)
endif()

# An installation into a scratch prefix holds the program, the icons, the
# desktop entry and the metainfo, and they agree with each other.
set(install_check ${CMAKE_CURRENT_BINARY_DIR}/resources_install_check.cmake)
file(WRITE ${install_check} [=[
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
    RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
foreach(file bin/tarvel share/applications/io.github.tarvel.desktop
        share/metainfo/io.github.tarvel.metainfo.xml
        share/icons/hicolor/16x16/apps/io.github.tarvel.png
        share/icons/hicolor/48x48/apps/io.github.tarvel.png
        share/icons/hicolor/256x256/apps/io.github.tarvel.png)
    if(NOT EXISTS "${PREFIX}/${file}")
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()
execute_process(COMMAND "${APPSTREAMCLI}" validate-tree --no-net "${PREFIX}"
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "appstreamcli validate-tree failed: ${result}")
endif()
]=])
add_test(NAME resources.installed_tree
    COMMAND ${CMAKE_COMMAND} -DBUILD=${PROJECT_BINARY_DIR}
            -DPREFIX=${CMAKE_CURRENT_BINARY_DIR}/install_check
            -DAPPSTREAMCLI=${TARVEL_APPSTREAMCLI} -P ${install_check})
if(NOT TARVEL_APPSTREAMCLI OR NOT UNIX OR APPLE)
    set_tests_properties(resources.installed_tree PROPERTIES DISABLED TRUE)
endif()
