/*
 * Expands a printf-like format in one pass over its characters. FormatTextArgs copies plain text
 * and hands each '%' to ParseConversion, whose result selects the argument kind to read; the
 * converted text then goes through AppendPadded for sign and width. Digits come from to_chars,
 * which ignores the locale. The parser reads flags, width, precision and length letters in that
 * order.
 */
#include "text_format.h"

#include <cmath>

#include "std_compat.h"

namespace tarvel {

namespace {

// One conversion specification of a format: "%-8.3f" is left-aligned, 8
// wide, 3 digits after the point, specifier 'f'.
struct Conversion {
    bool leftAlign = false;
    bool zeroPad = false;
    bool plusSign = false;
    bool spaceSign = false;
    int width = 0;
    // -1 means that no precision was given, which FormatDouble turns into 6. "%.f" gives 0
    // instead, because readNumber clears the field before it looks for digits.
    int precision = -1;
    char specifier = 0;
};

// Reads one conversion specification after its '%'; returns the position
// after it.
std::size_t ParseConversion(std::string_view format, std::size_t pos, Conversion& conversion) {
    // Leading zeros are taken here as flags, before the width is read: "%08.3f" sets zeroPad and
    // leaves 8 as the width.
    for (; pos < format.size(); ++pos) {
        const char c = format[pos];
        if (c == '-') {
            conversion.leftAlign = true;
        } else if (c == '0') {
            conversion.zeroPad = true;
        } else if (c == '+') {
            conversion.plusSign = true;
        } else if (c == ' ') {
            conversion.spaceSign = true;
        } else {
            break;
        }
    }
    auto readNumber = [&](int& out) {
        out = 0;
        while (pos < format.size() && format[pos] >= '0' && format[pos] <= '9') {
            // Once the number has reached 1000, further digits are skipped but still consumed, so
            // it stays at 9999 or below and cannot overflow: "12345" reads as 1234.
            out = out < 1000 ? out * 10 + (format[pos] - '0') : out;
            ++pos;
        }
    };
    readNumber(conversion.width);
    if (pos < format.size() && format[pos] == '.') {
        ++pos;
        readNumber(conversion.precision);
    }
    // Length letters carry no information here, since each argument knows its own type.
    while (pos < format.size() && (format[pos] == 'l' || format[pos] == 'h')) {
        ++pos;
    }
    // A format that ends inside a specification leaves the specifier at 0, which matches no
    // conversion and writes nothing.
    if (pos < format.size()) {
        conversion.specifier = format[pos++];
    }
    return pos;
}

std::string FormatDouble(double value, const Conversion& conversion) {
    if (std::isnan(value)) {
        // The sign bit is asked for because a comparison with 0 is false for NaN.
        return std::signbit(value) ? "-nan" : "nan";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-inf" : "inf";
    }
    // 310 integer digits at most, plus the precision (capped) and signs.
    char buffer[512];
    // The cap of 100 keeps the longest fixed result, 309 digits with sign, point and decimals, at
    // 411 characters, so the conversion fits the buffer and its error code need not be read.
    const int precision =
        conversion.precision < 0 ? 6 : (conversion.precision > 100 ? 100 : conversion.precision);
    const auto format =
        conversion.specifier == 'g' ? std::chars_format::general : std::chars_format::fixed;
    // For 'g' the precision counts significant digits, and 0 is taken as 1, as in printf.
    const auto result =
        compat::to_chars(buffer, buffer + sizeof buffer, value, format,
                         conversion.specifier == 'g' && precision == 0 ? 1 : precision);
    return std::string(buffer, result.ptr);
}

std::string FormatInteger(long long value) {
    char buffer[32];
    const auto result = compat::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Applies sign flags and the field width to a converted number or text.
void AppendPadded(std::string& out, std::string body, const Conversion& conversion, bool numeric) {
    // The sign is added before the width is measured, so it counts towards the width.
    if (numeric && !body.empty() && body[0] != '-') {
        if (conversion.plusSign) {
            body.insert(body.begin(), '+');
        } else if (conversion.spaceSign) {
            body.insert(body.begin(), ' ');
        }
    }
    const std::size_t width = static_cast<std::size_t>(conversion.width);
    if (body.size() >= width) {
        out += body;
    } else if (conversion.leftAlign) {
        out += body;
        out.append(width - body.size(), ' ');
    } else if (numeric && conversion.zeroPad && body.find_first_of("ni") == std::string::npos) {
        // Zeros go between the sign and the digits.
        const std::size_t signLength = (body[0] == '-' || body[0] == '+' || body[0] == ' ') ? 1 : 0;
        // "%07.2f" with -1.5 has the body "-1.50" and gives "-", "00", "1.50", that is "-001.50".
        // The texts nan and inf contain an 'n' and so take the space padding below instead.
        out.append(body, 0, signLength);
        out.append(width - body.size(), '0');
        out.append(body, signLength);
    } else {
        out.append(width - body.size(), ' ');
        out += body;
    }
}

}  // namespace

std::string FormatTextArgs(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    std::size_t next = 0;
    for (std::size_t pos = 0; pos < format.size();) {
        if (format[pos] != '%') {
            out += format[pos++];
            continue;
        }
        Conversion conversion;
        pos = ParseConversion(format, pos + 1, conversion);
        if (conversion.specifier == '%') {
            out += '%';
            continue;
        }
        if (next >= args.size()) {
            continue;
        }
        // The argument is used up even when its kind does not match, so later conversions still
        // meet their own arguments.
        const auto& value = args[next++].Value();
        switch (conversion.specifier) {
            case 'd':
            case 'i':
                if (const auto* v = std::get_if<long long>(&value)) {
                    AppendPadded(out, FormatInteger(*v), conversion, true);
                }
                break;
            case 'f':
            case 'g':
                if (const auto* v = std::get_if<double>(&value)) {
                    AppendPadded(out, FormatDouble(*v, conversion), conversion, true);
                }
                break;
            case 'c':
                if (const auto* v = std::get_if<char>(&value)) {
                    AppendPadded(out, std::string(1, *v), conversion, false);
                }
                break;
            case 's':
                if (const auto* v = std::get_if<std::string_view>(&value)) {
                    AppendPadded(out, std::string(*v), conversion, false);
                }
                break;
            default:
                break;
        }
    }
    return out;
}

}  // namespace tarvel
