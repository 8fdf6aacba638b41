# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (GCC, POSIX
# threads, so std::thread and std::mutex work) and runs the results under Wine.
#   cmake -S . -B build/windows-cross \
#         --toolchain cmake/toolchain-mingw-w64-x86_64.cmake -DTARVEL_WITH_QT=OFF
# Needs the packages g++-mingw-w64-x86-64-posix and wine64.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TARVEL_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TARVEL_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TARVEL_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TARVEL_MINGW_TRIPLE}-windres)

# Headers and libraries come from the Windows sysroot only; programs that run
# during the build are the host's.
set(CMAKE_FIND_ROOT_PATH /usr/${TARVEL_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libgcc, libstdc++ and winpthread go into each executable, so it runs without
# any DLL beside it (and Wine needs no search path for them).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# Test programs run under Wine (Debian's wine64 installs its loader outside
# PATH unless the "wine" package is there too), in a prefix of the build
# tree's own, headless: the tests use files and the C runtime only.
find_program(TARVEL_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
find_program(TARVEL_WINESERVER NAMES wineserver64 wineserver PATHS /usr/lib/wine
             NO_CMAKE_FIND_ROOT_PATH)
if(TARVEL_WINE64 AND TARVEL_WINESERVER)
    set(TARVEL_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
    set(CMAKE_CROSSCOMPILING_EMULATOR
        ${CMAKE_COMMAND} -E env TARVEL_WINE64=${TARVEL_WINE64}
        TARVEL_WINESERVER=${TARVEL_WINESERVER}
        /bin/sh ${CMAKE_CURRENT_LIST_DIR}/../tests/windows/run_under_wine.sh ${TARVEL_WINE_PREFIX})
endif()
