#pragma once
// printf-style formatting that never depends on the user's locale.
//
// Supports the conversions the program's texts use: %d and %i (flags '0',
// '-', '+', ' ' and a width), %f and %g (width, precision), %c, %s and %%.
// Numbers always use a period; NaN and infinities read "nan" and "inf".

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace tarvel {

class FormatArg {
  public:
    FormatArg(int v) : m_value(static_cast<long long>(v)) {}
    FormatArg(long long v) : m_value(v) {}
    FormatArg(double v) : m_value(v) {}
    FormatArg(char v) : m_value(v) {}
    FormatArg(const char* v) : m_value(std::string_view(v)) {}
    FormatArg(std::string_view v) : m_value(v) {}
    FormatArg(const std::string& v) : m_value(std::string_view(v)) {}

    const std::variant<long long, double, char, std::string_view>& Value() const { return m_value; }

  private:
    std::variant<long long, double, char, std::string_view> m_value;
};

// Formats `args` by `format`. A conversion whose argument is missing or of
// another kind writes nothing; this is a programming error, not input.
std::string FormatTextArgs(std::string_view format, std::span<const FormatArg> args);

template <class... Args>
std::string FormatText(std::string_view format, const Args&... args) {
    const std::array<FormatArg, sizeof...(Args)> packed{FormatArg(args)...};
    return FormatTextArgs(format, packed);
}

}  // namespace tarvel
