# Compiler settings shared by every target of the project.

if(MSVC)
    add_compile_options(/W4 /WX /permissive- /utf-8)
    # The logistic map is chaotic: a fused multiply-add changes the runs'
    # digits. Under /fp:precise MSVC contracts only when /fp:contract is given.
    add_compile_options(/fp:precise)
else()
    add_compile_options(-Wall -Wextra -Wpedantic -Werror -Wshadow -Wconversion -Wno-sign-conversion)
    # Never contract a*b+c into one rounding; the iteration must stay bit-exact.
    add_compile_options(-ffp-contract=off)
endif()

if(TARVEL_SANITIZE)
    if(MSVC)
        message(FATAL_ERROR "TARVEL_SANITIZE is for GCC and Clang")
    endif()
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()
