#include "shortest_decimal.h"

#include <cmath>

#include "decimal_scan.h"
#include "text_format.h"

namespace tarvel {

namespace {

constexpr int kMaxSignificantDigits = 17;

}  // namespace

ShortDecimal ShortestDecimal(double value, const std::function<bool(double)>& names) {
    if (!std::isfinite(value)) {
        return {FormatText("%g", value), value};
    }
    for (int digits = 1; digits < kMaxSignificantDigits; ++digits) {
        const std::string format = FormatText("%%.%dg", digits);
        // The value rounded to `digits`, then the decimals of that length
        // just below and above it: rounding in binary can land the nearest
        // on the far side of a boundary that the other one clears.
        const double unit =
            value == 0 ? 1 : std::pow(10.0, std::floor(std::log10(std::abs(value))) - digits + 1);
        for (const double candidate :
             {value, std::floor(value / unit) * unit, std::ceil(value / unit) * unit}) {
            const std::string text = FormatText(format, candidate);
            const auto read = ScanDouble(text);
            if (read && names(read->value)) {
                return {text, read->value};
            }
        }
    }
    const std::string text = FormatText("%.17g", value);
    const auto read = ScanDouble(text);
    return {text, read ? read->value : value};
}

}  // namespace tarvel
