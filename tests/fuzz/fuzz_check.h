#pragma once
// What the fuzz targets share: an invariant that aborts with its name, so the
// fuzzer keeps the input that broke it, and equality that counts NaN as NaN.
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tarvel {

inline void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

inline bool SameValue(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

}  // namespace tarvel
