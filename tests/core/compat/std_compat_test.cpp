/*
 * Holds the compat replacements for newer standard library features to the behaviour of the std
 * originals. Number formatting and parsing are checked by tables, one row per rule, with the row's
 * name printed on failure. The error cases matter as much as the values: each result carries an
 * error code and a pointer, and callers rely on where that pointer stands. The remaining tests
 * cover bit casts, stop tokens and a thread that joins itself.
 */
#include "std_compat.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

namespace tarvel {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Formats with no precision given, which asks for the fewest digits that read back as the same
// double. No terminating zero is written, so the string has to be cut at the returned pointer. The
// buffer of 64 is ample, as the longest such text for a double has 24 characters.
std::string Shortest(double value) {
    char buffer[64];
    const auto result = compat::to_chars(buffer, buffer + sizeof buffer, value);
    EXPECT_EQ(result.ec, std::errc{});
    return std::string(buffer, result.ptr);
}

// The shorter of fixed and scientific wins, and fixed wins a tie: 0.001 and 1e-03 both take five
// characters, so fixed stays, while 0.0001 takes six against five for 1e-04. The 21-digit whole
// number beats its 22-character scientific form, and fixed then prints the double's exact digits,
// not zeros after the significant ones.
TEST(StdCompatToChars, ShortestRoundTripInTheShorterForm) {
    const struct {
        const char* name;
        double value;
        const char* text;
    } cases[] = {
        {"zero", 0.0, "0"},
        {"negative zero keeps its sign", -0.0, "-0"},
        {"an integer", 2.0, "2"},
        {"a tenth", 0.1, "0.1"},
        {"the golden ratio's double", 3.2360679774997898, "3.23606797749979"},
        {"fixed on a tie with scientific", 0.001, "0.001"},
        {"scientific when shorter", 0.0001, "1e-04"},
        {"a large power of ten", 1e22, "1e+22"},
        {"a whole number in fixed form has its exact digits", 123456789012345680000.0,
         "123456789012345683968"},
        {"the smallest subnormal", 5e-324, "5e-324"},
        {"the largest double", std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {"infinity", kInf, "inf"},
        {"negative infinity", -kInf, "-inf"},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    for (const auto& c : cases) {
        // Comparing text also catches a lost minus on negative zero, which a comparison of values
        // would miss because -0.0 equals 0.0.
        EXPECT_EQ(Shortest(c.value), c.text) << c.name;
    }
}

// In general format the precision counts significant digits. 1234567 has exponent 6, which is not
// below the precision of 3, so it turns scientific with two decimals: 1.23e+06. In fixed and
// scientific format it counts the digits after the point.
TEST(StdCompatToChars, WithPrecisionAsPrintf) {
    const struct {
        const char* name;
        double value;
        std::chars_format format;
        int precision;
        const char* text;
    } cases[] = {
        {"fixed pads with zeros", 3.8, std::chars_format::fixed, 3, "3.800"},
        {"fixed rounds a tie to even", 2.5, std::chars_format::fixed, 0, "2"},
        {"general drops trailing zeros", 0.9, std::chars_format::general, 6, "0.9"},
        {"general turns scientific", 1234567.0, std::chars_format::general, 3, "1.23e+06"},
        {"scientific", -0.0004, std::chars_format::scientific, 2, "-4.00e-04"},
    };
    for (const auto& c : cases) {
        // Large enough for any double in fixed form at these precisions, since the largest has 309
        // digits before the point.
        char buffer[400];
        const auto result =
            compat::to_chars(buffer, buffer + sizeof buffer, c.value, c.format, c.precision);
        ASSERT_EQ(result.ec, std::errc{}) << c.name;
        EXPECT_EQ(std::string(buffer, result.ptr), c.text) << c.name;
    }
}

TEST(StdCompatToChars, FixedWritesEveryDigitOfAHugeValue) {
    char buffer[400];
    const auto result =
        compat::to_chars(buffer, buffer + sizeof buffer, 1e300, std::chars_format::fixed, 0);
    ASSERT_EQ(result.ec, std::errc{});
    const std::string text(buffer, result.ptr);
    // The double nearest 1e300 written exactly: 301 digits, not 1e+300.
    EXPECT_EQ(text.size(), 301u);
    // Only the leading digits are compared: a double cannot hold 1e300 exactly, so its exact
    // expansion has other digits than zero further on.
    EXPECT_EQ(text.substr(0, 17), "10000000000000000");
}

// 3.25 needs four characters and gets three. On this error the pointer is the end of the buffer,
// and the buffer's contents must not be used.
TEST(StdCompatToChars, TooSmallABufferSaysSo) {
    char buffer[3];
    const auto result = compat::to_chars(buffer, buffer + sizeof buffer, 3.25);
    EXPECT_EQ(result.ec, std::errc::value_too_large);
    EXPECT_EQ(result.ptr, buffer + sizeof buffer);
}

TEST(StdCompatToChars, LongDoubleRoundTrips) {
#if defined(__MINGW32__)
    GTEST_SKIP() << "MinGW-w64's runtime reads the shortest long double text back an ulp off";
#endif
    // One third has no finite binary form, so it fills the whole mantissa and a lost bit would
    // show in the comparison.
    const long double third = 1.0L / 3;
    char buffer[80];
    const auto written = compat::to_chars(buffer, buffer + sizeof buffer, third);
    ASSERT_EQ(written.ec, std::errc{});
    long double read = 0;
    const auto result = compat::from_chars(buffer, written.ptr, read);
    EXPECT_EQ(result.ec, std::errc{});
    EXPECT_EQ(read, third) << std::string(buffer, written.ptr);
    // The 2 stands for the leading "0." of the text; the digits after it may number at most
    // max_digits10.
    EXPECT_LE(written.ptr - buffer, 2 + std::numeric_limits<long double>::max_digits10)
        << "no more digits than the type needs: " << std::string(buffer, written.ptr);
}

TEST(StdCompatFromChars, ReadsAsStd) {
    const struct {
        const char* name;
        std::string_view text;
        std::chars_format format;
        // Used only in rows without an error; on failure the output variable must keep its old
        // value.
        double value;  // when read
        // Characters consumed. An out-of-range number still counts in full, five for 1e400, so a
        // caller can go on behind it. Text that belongs to no number is left over: 1e+ uses only
        // the 1, and infinit only inf.
        std::size_t used;
        std::errc ec;
    } cases[] = {
        {"a decimal", "3.8", std::chars_format::general, 3.8, 3, std::errc{}},
        {"stops at the first letter", "3.8abc", std::chars_format::general, 3.8, 3, std::errc{}},
        {"a comma ends the number", "3,8", std::chars_format::general, 3, 1, std::errc{}},
        {"no digit before the point", ".5", std::chars_format::general, 0.5, 2, std::errc{}},
        {"no digit after the point", "5.", std::chars_format::general, 5, 2, std::errc{}},
        {"an exponent", "-2.5E-3", std::chars_format::general, -0.0025, 7, std::errc{}},
        {"an exponent without digits is left", "1e+", std::chars_format::general, 1, 1,
         std::errc{}},
        {"hexadecimal is not general", "0x1p3", std::chars_format::general, 0, 1, std::errc{}},
        {"a subnormal", "4.9e-324", std::chars_format::general, 5e-324, 8, std::errc{}},
        {"infinity, any case", "-InFinity", std::chars_format::general, -kInf, 9, std::errc{}},
        {"inf before other letters", "infinit", std::chars_format::general, kInf, 3, std::errc{}},
        {"fixed reads no exponent", "1e5", std::chars_format::fixed, 1, 1, std::errc{}},
        {"scientific reads an exponent", "15e1", std::chars_format::scientific, 150, 4,
         std::errc{}},
        {"too large", "1e400", std::chars_format::general, 0, 5, std::errc::result_out_of_range},
        {"too small", "-1e-400", std::chars_format::general, 0, 7, std::errc::result_out_of_range},
        {"a leading plus", "+3.8", std::chars_format::general, 0, 0, std::errc::invalid_argument},
        {"leading white space", " 3.8", std::chars_format::general, 0, 0,
         std::errc::invalid_argument},
        {"a point alone", ".", std::chars_format::general, 0, 0, std::errc::invalid_argument},
        {"empty", "", std::chars_format::general, 0, 0, std::errc::invalid_argument},
        {"scientific needs an exponent", "15", std::chars_format::scientific, 0, 0,
         std::errc::invalid_argument},
    };
    for (const auto& c : cases) {
        // No row expects 42 as its result, so finding it afterwards proves that a failed read
        // wrote nothing.
        constexpr double kUntouched = 42;
        double value = kUntouched;
        const auto result =
            compat::from_chars(c.text.data(), c.text.data() + c.text.size(), value, c.format);
        EXPECT_EQ(result.ec, c.ec) << c.name;
        // Without a number nothing is consumed and the pointer stays at the start of the text.
        if (c.ec == std::errc::invalid_argument) {
            EXPECT_EQ(result.ptr, c.text.data()) << c.name;
        } else {
            EXPECT_EQ(result.ptr - c.text.data(), static_cast<std::ptrdiff_t>(c.used)) << c.name;
        }
        EXPECT_EQ(value, c.ec == std::errc{} ? c.value : kUntouched) << c.name;
    }
}

TEST(StdCompatFromChars, NotANumber) {
    const std::string_view text = "nan(123)x";
    double value = 0;
    const auto result = compat::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_EQ(result.ec, std::errc{});
    // The bracketed part belongs to the number: nan(123) is eight characters, and the x stays
    // unread.
    EXPECT_EQ(result.ptr - text.data(), 8);
    // A NaN is unequal even to itself, so EXPECT_EQ could not check it.
    EXPECT_TRUE(std::isnan(value));
}

TEST(StdCompatBitCast, KeepsEveryBit) {
    // In the IEEE format 1.0 has a clear sign bit, the biased exponent 1023, which is 3FF, and an
    // empty fraction.
    EXPECT_EQ(compat::bit_cast<std::uint64_t>(1.0), 0x3FF0000000000000u);
    EXPECT_EQ(compat::bit_cast<double>(std::uint64_t{0x8000000000000000u}), -0.0);
    // The equality above would also pass for plain zero, so the sign bit is checked on its own.
    EXPECT_TRUE(std::signbit(compat::bit_cast<double>(std::uint64_t{0x8000000000000000u})));
}

TEST(StdCompatStop, ATokenSeesItsSourcesRequest) {
    compat::stop_source source;
    const compat::stop_token token = source.get_token();
    // Copied before the request is made, to show that copies share the source's state and do not
    // take a snapshot of it.
    const compat::stop_token copy = token;
    EXPECT_TRUE(token.stop_possible());
    EXPECT_FALSE(copy.stop_requested());
    EXPECT_TRUE(source.request_stop());
    EXPECT_FALSE(source.request_stop()) << "only the first request stops it";
    EXPECT_TRUE(copy.stop_requested());
    EXPECT_TRUE(source.stop_requested());
    // A token made without a source can never be stopped, and asking it is still allowed.
    EXPECT_FALSE(compat::stop_token().stop_possible());
    EXPECT_FALSE(compat::stop_token().stop_requested());
}

TEST(StdCompatThread, JoinsWhenDestroyed) {
    std::atomic<bool> ran{false};
    {
        compat::jthread thread([&ran] { ran.store(true); });
        EXPECT_TRUE(thread.joinable());
    }
    EXPECT_TRUE(ran.load());
}

}  // namespace
}  // namespace tarvel
