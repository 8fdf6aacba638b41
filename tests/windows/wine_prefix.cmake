# The Wine prefix the cross-built tests run in, made once by the build before
# any test program is listed or run: two programs that start in a missing
# prefix at the same time would both try to make it.
#
# Test targets depend on tarvel_wine_prefix. Making a prefix takes a few
# seconds and about 700 MB (Wine copies its DLLs into it); `ninja clean` keeps
# it, removing the build tree removes it.

if(NOT CMAKE_CROSSCOMPILING_EMULATOR OR NOT TARVEL_WINE_PREFIX)
    message(FATAL_ERROR "Windows tests need Wine: install wine64 and use "
                        "cmake/toolchain-mingw-w64-x86_64.cmake")
endif()

set(TARVEL_WINE_PREFIX_READY ${TARVEL_WINE_PREFIX}/tarvel-prefix-ready)
add_custom_command(
    OUTPUT ${TARVEL_WINE_PREFIX_READY}
    COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} wineboot --init
    COMMAND ${CMAKE_COMMAND} -E touch ${TARVEL_WINE_PREFIX_READY}
    COMMENT "Making the Wine prefix for the Windows tests"
    VERBATIM)
add_custom_target(tarvel_wine_prefix DEPENDS ${TARVEL_WINE_PREFIX_READY})
