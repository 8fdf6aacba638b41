#pragma once
// Whether this C library's sine and cosine are correctly rounded next to
// multiples of pi, as the lanes' kernels are checked against them. MinGW-w64's
// runtime takes them from the x87 fsin and fcos instructions, whose reduction
// by a 66-bit pi loses digits there: its sin(pi) is 1.2246063538223773e-16,
// where the correctly rounded value is 1.2246467991473532e-16.

#include <cmath>
#include <numbers>

namespace tarvel {

inline bool LibrarySineIsAccurate() {
    volatile double pi = std::numbers::pi;  // computed at run time, by the library
    return std::sin(pi) == 1.2246467991473532e-16;
}

}  // namespace tarvel
