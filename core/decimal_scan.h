#pragma once
// scanf-style reading of decimal numbers that never depends on the locale.
//
// Like "%d", "%lf" and "%f": white space (" \t\n\v\f\r") is skipped, then the
// longest decimal number is read and the rest of the text is left. Only digits,
// a sign, one period and an exponent (e or E, a sign, digits) form a number:
// "nan" and "inf" are not numbers, and a hexadecimal "0x1p3" is the number 0
// followed by the text "x1p3".

#include <cstddef>
#include <optional>
#include <string_view>

namespace tarvel {

template <class T>
struct Scanned {
    T value;
    std::size_t end;  // position just after the number
};

std::size_t SkipWhiteSpace(std::string_view text, std::size_t pos);

// "%d": an optional sign and decimal digits. A value beyond the 32-bit range
// saturates at INT_MIN or INT_MAX, so a range check rejects it.
std::optional<Scanned<int>> ScanInt(std::string_view text, std::size_t pos = 0);

// "%lf": correctly rounded to double; overflow gives an infinity, underflow 0.
std::optional<Scanned<double>> ScanDouble(std::string_view text, std::size_t pos = 0);

// "%f": correctly rounded to float; overflow gives an infinity, underflow 0.
std::optional<Scanned<float>> ScanFloat(std::string_view text, std::size_t pos = 0);

}  // namespace tarvel
