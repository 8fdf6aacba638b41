# The Debian package: `cmake --build <build> --target package` writes
# tarvel_<version>_amd64.deb into the build folder.
#
# Depends comes from dpkg-shlibdeps. The program is stripped while packaging.
# The same sources give the same bytes: file paths in the objects are mapped
# to relative ones (CompilerSettings.cmake), and cpack stamps every archive
# member with SOURCE_DATE_EPOCH: the time of the last commit, or outside a git
# checkout the date of the changelog's newest entry (package_config.cmake.in).
if(NOT UNIX OR APPLE)
    return()
endif()
include(GNUInstallDirs)

set(TARVEL_RESOURCES ${PROJECT_SOURCE_DIR}/app/resources)

# Manual page and changelog compressed as Debian wants them: the highest
# level, no name or time in the gzip header.
find_program(TARVEL_GZIP gzip REQUIRED)
set(docs_dir ${PROJECT_BINARY_DIR}/package-docs)
set(compressed)
foreach(pair "tarvel.1|tarvel.1.gz" "changelog|changelog.gz")
    string(REPLACE "|" ";" pair ${pair})
    list(GET pair 0 source)
    list(GET pair 1 output)
    add_custom_command(
        OUTPUT ${docs_dir}/${output}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${docs_dir}
        COMMAND sh -c "\"$1\" -9 -n -c \"$2\" > \"$3\"" gzip ${TARVEL_GZIP}
                ${TARVEL_RESOURCES}/${source} ${docs_dir}/${output}
        DEPENDS ${TARVEL_RESOURCES}/${source}
        COMMENT "Compressing ${source}"
        VERBATIM)
    list(APPEND compressed ${docs_dir}/${output})
endforeach()
add_custom_target(tarvel_package_docs ALL DEPENDS ${compressed})

install(FILES ${docs_dir}/tarvel.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${TARVEL_RESOURCES}/copyright ${docs_dir}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The tarvel developers")
set(CPACK_PACKAGE_CONTACT "tarvel maintainers <maintainers@users.noreply.c-seed-4007e5b6.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Its audience is students and their teachers.
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://github.com/tarvel/tarvel)
# The first line is the short description; the rest, the long one (cpack
# indents it and marks the empty line as a paragraph break).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "watch chaos happen in the logistic map
tarvel shows students how a simple rule, the logistic map
x(n+1) = r x(n) (1 - x(n)), gives orderly or chaotic behaviour depending on
its growth parameter r. Type r and a starting value, then list the values,
draw them against time, or watch the run step by step as a cobweb over the
parabola. Two runs started a thousandth apart show how a tiny change of the
start grows until the runs have nothing in common.

The orbit diagram shows the long-run values for every r at once, with the
Lyapunov exponent below; a click sends its r to the dialog. It marks the
period-doubling cascade and measures Feigenbaum's constants in a table. The
explorer sweeps r and x(0) live through a cobweb, the time series and the
density of the visited values. Every plot can be saved as PNG, SVG, PDF or
GIF for worksheets and slides, copied or printed. The windows can be read
with a screen reader.")
# Folders rwxr-xr-x in the package, whatever the umask of the build.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/package_folder_modes.cmake)

set(TARVEL_CHANGELOG ${TARVEL_RESOURCES}/changelog)
configure_file(${CMAKE_CURRENT_LIST_DIR}/package_config.cmake.in
    ${PROJECT_BINARY_DIR}/package_config.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/package_config.cmake)
include(CPack)
