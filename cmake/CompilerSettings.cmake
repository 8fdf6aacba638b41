# Compiler settings shared by every target of the project.

if(MSVC)
    add_compile_options(/W4 /permissive- /utf-8)
    # The logistic map is chaotic: a fused multiply-add changes the runs'
    # digits. Under /fp:precise MSVC contracts only when /fp:contract is given.
    add_compile_options(/fp:precise)
    if(TARVEL_WARNINGS_AS_ERRORS)
        add_compile_options(/WX)
    endif()
else()
    add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion
                        -Wmissing-declarations)
    # Never contract a*b+c into one rounding; the iteration must stay bit-exact.
    add_compile_options(-ffp-contract=off)
    # No build folder in the objects, so two checkouts build the same bytes.
    # The later map wins where both match: the build folder may lie inside
    # the source folder.
    add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
                        -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
    if(TARVEL_WARNINGS_AS_ERRORS)
        add_compile_options(-Werror)
    endif()
endif()

# Hardening as Debian builds its packages: the C library's checked calls
# where optimised (they need the optimiser), and relocations read-only and
# resolved at start.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT MSVC)
    add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
    add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()

# WebAssembly (emscripten): every object, GoogleTest's too, is built for
# shared memory, so that the engine's threads run as Web Workers, and with
# exceptions, so that running out of memory is caught as it is natively
# (emscripten's own: with emscripten 3.1.6 and node 20, WebAssembly's
# exceptions are not matched to their catch clauses); memory grows on demand as the native heap does (slower only for
# script that reads the heap while it grows, which none does in a loop);
# printf writes a long double whole; with WebAssembly's 128-bit SIMD, so that
# the orbit diagram's lane loops run two lanes an instruction (it has no fused
# multiply-add, so the results stay the native build's, bit for bit), and
# with conversions to integers that saturate instead of trapping, so that the
# binning of each value needs no range check before it (every browser of the
# last years and node 16 on run both).
if(EMSCRIPTEN)
    set(TARVEL_WEB_COMPILE_OPTIONS -pthread -fexceptions -msimd128 -mnontrapping-fptoint)
    add_compile_options(${TARVEL_WEB_COMPILE_OPTIONS})
    add_link_options(${TARVEL_WEB_COMPILE_OPTIONS} -sALLOW_MEMORY_GROWTH=1
                     -sPRINTF_LONG_DOUBLE=1 -Wno-pthreads-mem-growth)
endif()

if(TARVEL_SANITIZE AND TARVEL_TSAN)
    message(FATAL_ERROR "TARVEL_SANITIZE and TARVEL_TSAN cannot be combined")
endif()
if(TARVEL_SANITIZE OR TARVEL_TSAN)
    if(MSVC)
        message(FATAL_ERROR "The sanitizer builds are for GCC and Clang")
    endif()
endif()
if(TARVEL_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()
if(TARVEL_TSAN)
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()
