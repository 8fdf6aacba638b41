// The program's texts and readings must not follow the user's locale, which a
// Qt program on Linux adopts at start-up.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

#include "decimal_scan.h"
#include "text_format.h"

namespace tarvel {

namespace {

// A German locale, whose decimal separator is a comma. The test build
// generates the POSIX one under $LOCPATH; Windows' C runtime has its own.
#ifdef _WIN32
constexpr const char* kCommaLocale = "German_Germany.1252";
#else
constexpr const char* kCommaLocale = "de_DE.UTF-8";
#endif

class CommaDecimalLocale : public ::testing::Test {
  protected:
    void SetUp() override {
#ifdef __EMSCRIPTEN__
        GTEST_SKIP() << "WebAssembly's C library writes and reads numbers in the C locale's form "
                        "only";
#endif
        m_previous = std::setlocale(LC_ALL, nullptr);
        ASSERT_NE(std::setlocale(LC_ALL, kCommaLocale), nullptr) << "no locale " << kCommaLocale;
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%5.3f", 3.8);
        ASSERT_EQ(std::string(buffer), "3,800") << "the C library must be in a comma locale";
    }
    void TearDown() override {
        std::setlocale(LC_ALL, m_previous.c_str());
    }

  private:
    std::string m_previous;
};

TEST_F(CommaDecimalLocale, TextsUseAPeriod) {
    EXPECT_EQ(FormatText("Results for r=%5.3f, x=%5.3f (%c)", 3.8, 0.9, 'm'),
              "Results for r=3.800, x=0.900 (m)");
    EXPECT_EQ(FormatText("%.15g", 4.9), "4.9");
}

TEST_F(CommaDecimalLocale, ReadingsTakeThePeriodAndStopAtTheComma) {
    EXPECT_EQ(ScanDouble("3.8")->value, 3.8);
    EXPECT_EQ(ScanDouble("3,8")->value, 3.0);
    EXPECT_EQ(ScanFloat("-0.25")->value, -0.25f);
}

}  // namespace

}  // namespace tarvel
