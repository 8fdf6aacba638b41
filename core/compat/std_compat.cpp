/*
 * Stands in for the floating-point std::to_chars and std::from_chars where the standard library
 * does not announce them, building on the C library's snprintf and strtod family. Those follow the
 * decimal point of the current C locale, so text is converted to a period on the way out and from
 * a period on the way in. Writing goes through Print, directly or by way of Shortest, and then Put
 * copies the finished text into the caller's range. Reading first lets NumberEnd decide how much
 * of the range is a number, and only that part reaches the C library.
 */
#include "std_compat.h"

#if !defined(__cpp_lib_to_chars)

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

namespace tarvel::compat {

namespace {

// Asked afresh on each call, so a later setlocale is followed. An empty decimal point falls back
// to a period.
char DecimalPoint() {
    const char* point = std::localeconv()->decimal_point;
    return point && point[0] != '\0' ? point[0] : '.';
}

// ASCII only, whatever the locale, and defined for negative char values, which std::isdigit is
// not.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// `value` by printf's conversion (e, f or g) at `precision`, with a period.
template <class Real>
std::string Print(Real value, char conversion, int precision) {
    // "%.*Le" for a long double; a float is passed on as a double.
    char format[6] = "%.*";
    // Index of the terminator of "%.*", which is overwritten here. The longest result, "%.*Le"
    // with its terminator, fills the six chars exactly.
    std::size_t at = 3;
    if constexpr (std::is_same_v<Real, long double>) {
        format[at++] = 'L';
    }
    format[at++] = conversion;
    format[at] = '\0';
    using Passed = std::conditional_t<std::is_same_v<Real, long double>, long double, double>;
    // The first call only measures. The second needs room for the terminator it writes, which
    // pop_back then drops.
    const int size = std::snprintf(nullptr, 0, format, precision, static_cast<Passed>(value));
    if (size < 0) {
        return {};
    }
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, precision, static_cast<Passed>(value));
    text.pop_back();
    const char point = DecimalPoint();
    // Without the ' flag printf adds no grouping, so the only character this can change is the
    // decimal point.
    for (char& c : text) {
        c = c == point ? '.' : c;
    }
    return text;
}

// All or nothing: a text that does not fit leaves the range untouched. As with std::to_chars, no
// terminator is written, so the caller must use the returned pointer as the end.
std::to_chars_result Put(char* first, char* last, const std::string& text) {
    if (static_cast<std::size_t>(last - first) < text.size()) {
        return {last, std::errc::value_too_large};
    }
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc{}};
}

// Each type needs its own function. Reading a float through strtod would round twice, and would
// not report a range error for 1e40, which fits a double but not a float.
template <class Real>
Real Read(const char* text, char** end) {
    if constexpr (std::is_same_v<Real, float>) {
        return std::strtof(text, end);
    } else if constexpr (std::is_same_v<Real, double>) {
        return std::strtod(text, end);
    } else {
        return std::strtold(text, end);
    }
}

// Reads printf's own output back (a period, all of it a number).
template <class Real>
Real ReadBack(std::string text) {
    const char point = DecimalPoint();
    for (char& c : text) {
        c = c == '.' ? point : c;
    }
    return Read<Real>(text.c_str(), nullptr);
}

// The shortest text that reads back as `value`: the fewest significant digits
// that round-trip, written in fixed or scientific form, whichever is shorter
// (fixed on a tie; a whole number has as many digits either way).
template <class Real>
std::string Shortest(Real value) {
    // Neither prints with an exponent, which the code below relies on finding, and a NaN never
    // equals what is read back.
    if (std::isnan(value) || std::isinf(value)) {
        return Print(value, 'g', 0);
    }
    std::string scientific;
    // Ends at max_digits10 at the latest, since that many digits always round-trip. The precision
    // is one less because %e puts one digit before the point. ReadBack reads in Real's own
    // precision, so 0.1f stops at "1e-01" and does not show the digits of its double value.
    for (int digits = 1; digits <= std::numeric_limits<Real>::max_digits10; ++digits) {
        scientific = Print(value, 'e', digits - 1);
        if (ReadBack<Real>(scientific) == value) {
            break;
        }
    }
    // scientific: [-]d[.ddd]e(+|-)xx
    const std::size_t e = scientific.find('e');
    const bool negative = scientific[0] == '-';
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i) {
        if (IsDigit(scientific[i])) {
            digits += scientific[i];
        }
    }
    const long exponent = std::strtol(scientific.c_str() + e + 1, nullptr, 10);
    const long count = static_cast<long>(digits.size());
    // The digits are placed by the exponent. 1500 gives "15" and 3, a whole number, printed as
    // "1500"; 12.5 gives "125" and 1, split into "12" and "5"; 0.05 gives "5" and -2, so one zero
    // goes between "0." and the digit.
    std::string fixed = negative ? "-" : "";
    if (exponent >= count - 1) {
        // A whole number is written with its exact digits, as std's is.
        fixed = Print(value, 'f', 0);
    } else if (exponent >= 0) {
        fixed += digits.substr(0, static_cast<std::size_t>(exponent) + 1);
        fixed += '.';
        fixed += digits.substr(static_cast<std::size_t>(exponent) + 1);
    } else {
        fixed += "0.";
        fixed.append(static_cast<std::size_t>(-exponent - 1), '0');
        fixed += digits;
    }
    // 100000 takes six characters fixed but five as "1e+05", so it is written in scientific form;
    // 0.001 ties with "1e-03" at five and stays fixed.
    return fixed.size() <= scientific.size() ? fixed : scientific;
}

// A negative precision means 6, printf's own default. Formats other than fixed, scientific and
// general, such as hex, are refused with nothing written.
template <class Real>
std::to_chars_result ToChars(char* first, char* last, Real value, std::chars_format format,
                             int precision) {
    char conversion = 'g';
    if (format == std::chars_format::fixed) {
        conversion = 'f';
    } else if (format == std::chars_format::scientific) {
        conversion = 'e';
    } else if (format != std::chars_format::general) {
        return {last, std::errc::invalid_argument};
    }
    return Put(first, last, Print(value, conversion, precision < 0 ? 6 : precision));
}

// The end of the number from_chars would read at `text` in `format`, or
// `text` itself when there is none.
const char* NumberEnd(const char* text, const char* last, std::chars_format format) {
    // Only a minus sign is accepted: a leading plus or space leaves no digits to count and so no
    // number, although strtod would take both.
    const char* at = text;
    if (at < last && *at == '-') {
        ++at;
    }
    // The longer word is tried first, otherwise "infinity" would end after "inf". These words and
    // nan are accepted in whichever format was asked for.
    for (const char* word : {"infinity", "inf"}) {
        const std::size_t length = std::strlen(word);
        if (static_cast<std::size_t>(last - at) >= length) {
            std::size_t i = 0;
            while (i < length && Lower(at[i]) == word[i]) {
                ++i;
            }
            if (i == length) {
                return at + length;
            }
        }
    }
    if (last - at >= 3 && Lower(at[0]) == 'n' && Lower(at[1]) == 'a' && Lower(at[2]) == 'n') {
        const char* end = at + 3;
        // A payload such as "nan(12)" belongs to the number only if its parenthesis closes within
        // the range; otherwise the number ends after "nan".
        if (end < last && *end == '(') {
            const char* close = end + 1;
            while (close < last &&
                   (IsDigit(*close) || (Lower(*close) >= 'a' && Lower(*close) <= 'z') ||
                    *close == '_')) {
                ++close;
            }
            if (close < last && *close == ')') {
                end = close + 1;
            }
        }
        return end;
    }
    std::size_t digits = 0;
    for (; at < last && IsDigit(*at); ++at) {
        ++digits;
    }
    if (at < last && *at == '.') {
        ++at;
        for (; at < last && IsDigit(*at); ++at) {
            ++digits;
        }
    }
    // One digit on either side of the point is enough, so "5." and ".5" are numbers while "." and
    // "-" are not.
    if (digits == 0) {
        return text;
    }
    // An exponent counts only with at least one digit. In general format "1e+" therefore ends
    // after the "1", and in fixed format so does "1e5".
    if (format != std::chars_format::fixed && at < last && Lower(*at) == 'e') {
        const char* exponent = at + 1;
        if (exponent < last && (*exponent == '+' || *exponent == '-')) {
            ++exponent;
        }
        if (exponent < last && IsDigit(*exponent)) {
            while (exponent < last && IsDigit(*exponent)) {
                ++exponent;
            }
            return exponent;
        }
    }
    // Scientific format requires an exponent, so a plain "12" is no number there.
    return format == std::chars_format::scientific ? text : at;
}

// `value` is assigned only on success; each error return leaves it as it was.
template <class Real>
std::from_chars_result FromChars(const char* first, const char* last, Real& value,
                                 std::chars_format format) {
    if (format != std::chars_format::general && format != std::chars_format::fixed &&
        format != std::chars_format::scientific) {
        return {first, std::errc::invalid_argument};
    }
    const char* end = NumberEnd(first, last, format);
    if (end == first) {
        return {first, std::errc::invalid_argument};
    }
    // The copy gives strtod the terminator it needs, which the caller's range may lack, and keeps
    // it from reading further than NumberEnd allowed: "0x10" is read as "0", not as a hexadecimal
    // 16.
    std::string text(first, end);
    const char point = DecimalPoint();
    for (char& c : text) {
        c = c == '.' ? point : c;
    }
    // The C library sets errno on a range error but does not clear it on success, so an old ERANGE
    // would be mistaken for this call's.
    errno = 0;
    const Real read = Read<Real>(text.c_str(), nullptr);
    // The C library flags a subnormal result too; std's range error is only
    // for a value that became 0 or infinite.
    if (errno == ERANGE && (read == 0 || std::isinf(read))) {
        return {end, std::errc::result_out_of_range};
    }
    value = read;
    return {end, std::errc{}};
}

}  // namespace

// Without a format the result is the shortest text that reads back as the same value of the
// argument's own type.
std::to_chars_result to_chars(char* first, char* last, float value) {
    return Put(first, last, Shortest(value));
}
std::to_chars_result to_chars(char* first, char* last, double value) {
    return Put(first, last, Shortest(value));
}
std::to_chars_result to_chars(char* first, char* last, long double value) {
    return Put(first, last, Shortest(value));
}
// With a format and precision the digits are printf's for that conversion, not the shortest ones.
std::to_chars_result to_chars(char* first, char* last, float value, std::chars_format format,
                              int precision) {
    return ToChars(first, last, value, format, precision);
}
std::to_chars_result to_chars(char* first, char* last, double value, std::chars_format format,
                              int precision) {
    return ToChars(first, last, value, format, precision);
}
std::to_chars_result to_chars(char* first, char* last, long double value, std::chars_format format,
                              int precision) {
    return ToChars(first, last, value, format, precision);
}
// On success the returned pointer is just past the number, so text after it is left for the caller
// to judge.
std::from_chars_result from_chars(const char* first, const char* last, float& value,
                                  std::chars_format format) {
    return FromChars(first, last, value, format);
}
std::from_chars_result from_chars(const char* first, const char* last, double& value,
                                  std::chars_format format) {
    return FromChars(first, last, value, format);
}
std::from_chars_result from_chars(const char* first, const char* last, long double& value,
                                  std::chars_format format) {
    return FromChars(first, last, value, format);
}

}  // namespace tarvel::compat

#endif
