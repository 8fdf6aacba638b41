# GoogleTest for the cross builds (Windows, WebAssembly), compiled from the
# sources Debian ships in /usr/src/googletest (package googletest); Debian's
# libgtest-dev holds Linux libraries only. Gives the same targets as
# find_package(GTest) does on Linux: GTest::gtest, GTest::gtest_main,
# GTest::gmock and GTest::gmock_main.
#
# On MinGW GoogleTest uses Windows' own threads and critical sections, not
# pthreads, whichever thread model the compiler has; its death tests and
# threaded assertions work.

set(TARVEL_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources for cross builds")
if(NOT EXISTS ${TARVEL_GTEST_SOURCE_DIR}/CMakeLists.txt)
    message(FATAL_ERROR "No GoogleTest sources at ${TARVEL_GTEST_SOURCE_DIR}: install googletest")
endif()

set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)

# GoogleTest is not held to our warnings: it gets none of this directory's
# compile options (they are restored for our own targets right after) but
# those every object of the platform needs.
get_directory_property(tarvel_saved_compile_options COMPILE_OPTIONS)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "${TARVEL_WEB_COMPILE_OPTIONS}")
add_subdirectory(${TARVEL_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "${tarvel_saved_compile_options}")
unset(tarvel_saved_compile_options)

foreach(tarvel_gtest_target gtest gtest_main gmock gmock_main)
    if(NOT TARGET GTest::${tarvel_gtest_target})
        add_library(GTest::${tarvel_gtest_target} ALIAS ${tarvel_gtest_target})
    endif()
endforeach()
unset(tarvel_gtest_target)
