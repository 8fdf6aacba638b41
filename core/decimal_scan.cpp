/*
 * Reads one number from a text at a given position and returns it with the position just past it,
 * or nothing when no digit is found. Reals take two steps: FindReal marks the span by its own
 * grammar, then ScanReal passes just that span to from_chars, which therefore never meets "inf" or
 * "nan". FindReal also estimates the size of the number, which decides between infinity and zero
 * when the conversion is out of range. Integers are accumulated directly and clamped.
 */
#include "decimal_scan.h"

#include <climits>
#include <limits>

#include "std_compat.h"

namespace tarvel {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The extent of a decimal real number starting at `pos` (no white space).
struct RealExtent {
    std::size_t begin = 0;  // after a leading '+', which from_chars rejects
    std::size_t end = 0;
    bool negative = false;
    long long decimalExponent = 0;  // rough power of ten of the magnitude
    bool allZero = true;
};

std::optional<RealExtent> FindReal(std::string_view text, std::size_t pos) {
    RealExtent extent;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        extent.negative = text[pos] == '-';
        if (text[pos] == '+') {
            ++pos;
        }
    }
    extent.begin = pos;
    if (extent.negative) {
        ++pos;
    }
    std::size_t digits = 0;
    long long integerDigitsAfterFirstNonZero = 0;
    long long leadingFractionZeros = 0;
    for (; pos < text.size() && IsDigit(text[pos]); ++pos, ++digits) {
        // Leading zeros add nothing to the size: "007" counts one digit, "100" counts three.
        if (text[pos] != '0' || !extent.allZero) {
            extent.allZero = false;
            ++integerDigitsAfterFirstNonZero;
        }
    }
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        for (; pos < text.size() && IsDigit(text[pos]); ++pos, ++digits) {
            if (extent.allZero) {
                if (text[pos] == '0') {
                    ++leadingFractionZeros;
                } else {
                    extent.allZero = false;
                }
            }
        }
    }
    // Digits on either side of the period are enough, so "5." and ".5" pass while "." and "-" do
    // not.
    if (digits == 0) {
        return std::nullopt;
    }
    long long exponent = 0;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        std::size_t at = pos + 1;
        bool negativeExponent = false;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            negativeExponent = text[at] == '-';
            ++at;
        }
        // The exponent joins the number only if a digit follows: "2e+" ends after the 2.
        if (at < text.size() && IsDigit(text[at])) {
            for (; at < text.size() && IsDigit(text[at]); ++at) {
                // Growth stops once the value reaches 100000000, so a long exponent cannot
                // overflow, yet its digits are still consumed.
                exponent = exponent < 100000000 ? exponent * 10 + (text[at] - '0') : exponent;
            }
            exponent = negativeExponent ? -exponent : exponent;
            pos = at;
        }
    }
    extent.end = pos;
    // "123.4e5" gives 5 + 3 = 8 and "0.0012" gives -2; both magnitudes lie within a factor of ten
    // below that power.
    extent.decimalExponent =
        exponent + (integerDigitsAfterFirstNonZero > 0 ? integerDigitsAfterFirstNonZero
                                                       : -leadingFractionZeros);
    return extent;
}

template <class T>
std::optional<Scanned<T>> ScanReal(std::string_view text, std::size_t pos) {
    const auto extent = FindReal(text, SkipWhiteSpace(text, pos));
    if (!extent) {
        return std::nullopt;
    }
    T value{};
    const char* first = text.data() + extent->begin;
    const char* last = text.data() + extent->end;
    const auto result = compat::from_chars(first, last, value, std::chars_format::general);
    // from_chars leaves the value untouched here, so the estimate decides: for a double, 1e400
    // gives 401 and infinity, 1e-400 gives -399 and zero.
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond the type's range: an infinity when too large, 0 when too small.
        const T magnitude = extent->decimalExponent > 0 && !extent->allZero
                                ? std::numeric_limits<T>::infinity()
                                : T{0};
        value = extent->negative ? -magnitude : magnitude;
    } else if (result.ec != std::errc{}) {
        return std::nullopt;
    }
    return Scanned<T>{value, extent->end};
}

}  // namespace

std::size_t SkipWhiteSpace(std::string_view text, std::size_t pos) {
    while (pos < text.size() && (text[pos] == ' ' || (text[pos] >= '\t' && text[pos] <= '\r'))) {
        ++pos;
    }
    return pos;
}

std::optional<Scanned<int>> ScanInt(std::string_view text, std::size_t pos) {
    pos = SkipWhiteSpace(text, pos);
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    if (pos >= text.size() || !IsDigit(text[pos])) {
        return std::nullopt;
    }
    long long magnitude = 0;
    // 2147483648, the magnitude of INT_MIN, which an int could not hold before the sign is
    // applied.
    constexpr long long kCap = static_cast<long long>(INT_MAX) + 1;
    for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
        // The magnitude stays below ten times the cap, far inside long long, and the loop still
        // consumes each digit so that the end lies after the whole number.
        magnitude = magnitude < kCap ? magnitude * 10 + (text[pos] - '0') : kCap;
    }
    long long value = negative ? -magnitude : magnitude;
    value = value > INT_MAX ? INT_MAX : (value < INT_MIN ? INT_MIN : value);
    return Scanned<int>{static_cast<int>(value), pos};
}

std::optional<Scanned<double>> ScanDouble(std::string_view text, std::size_t pos) {
    return ScanReal<double>(text, pos);
}

std::optional<Scanned<float>> ScanFloat(std::string_view text, std::size_t pos) {
    return ScanReal<float>(text, pos);
}

}  // namespace tarvel
