#include "cascade_digits.h"

#include <cmath>

#include "std_compat.h"

namespace tarvel {

namespace {

// A long double carries at most about 34 right decimals (binary128); the
// largest value here is the x86-64 one at about 19.
constexpr int kMaxDecimals = 40;

}  // namespace

std::optional<int> RightDecimals(long double error) {
    if (!(error >= 0) || !std::isfinite(error) || error > 0.5L) {
        return std::nullopt;
    }
    // The unit 10^-d of the last decimal must be at least twice the error.
    int decimals = 0;
    long double unit = 1;
    while (decimals < kMaxDecimals && unit / 10 >= 2 * error) {
        unit /= 10;
        ++decimals;
    }
    return decimals;
}

std::string RightDigits(long double value, long double error) {
    const std::optional<int> most = RightDecimals(error);
    if (!most || !std::isfinite(value)) {
        return {};
    }
    char buffer[128];
    if (error == 0) {
        // Exact: in its shortest form, 2 rather than 2.000...
        const auto result = compat::to_chars(buffer, buffer + sizeof buffer, value);
        return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string();
    }
    // The most decimals whose rounding stays within half a unit of the last
    // one from every value the error allows: at 2.95 +- 0.001 that is 2.95,
    // where 3.0 and 2.9 would both be wrong.
    for (int decimals = *most; decimals >= 0; --decimals) {
        const auto result = compat::to_chars(buffer, buffer + sizeof buffer, value,
                                             std::chars_format::fixed, decimals);
        long double shown = 0;
        if (result.ec != std::errc() ||
            compat::from_chars(buffer, result.ptr, shown).ec != std::errc()) {
            return {};
        }
        const long double halfUnit = 0.5L * std::pow(10.0L, -decimals);
        if (std::abs(shown - value) + error <= halfUnit) {
            std::string text(buffer, result.ptr);
            // A value that rounds to zero from below reads 0, not -0.
            if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) {
                text.erase(0, 1);
            }
            return text;
        }
    }
    return {};
}

}  // namespace tarvel
