#pragma once
// A measured value's shown digits (cascade_digits.h) checked against its true
// value, for the tests of the cascades.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <optional>
#include <string>

#include "cascade_digits.h"
#include "cascade_estimates.h"
#include "std_compat.h"

namespace tarvel {
namespace {

// The shown text lies within half a unit of its last digit of `truth`.
::testing::AssertionResult DigitsRight(const std::string& shown, long double truth) {
    if (shown.empty()) {
        return ::testing::AssertionSuccess() << "no digit shown";
    }
    long double value = 0;
    compat::from_chars(shown.data(), shown.data() + shown.size(), value);
    const std::size_t point = shown.find('.');
    const int decimals =
        point == std::string::npos ? 0 : static_cast<int>(shown.size() - point - 1);
    const long double halfUnit = 0.5L * std::pow(10.0L, -decimals);
    if (std::abs(value - truth) <= halfUnit) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << shown << " is off " << static_cast<double>(truth);
}

std::size_t Decimals(const std::string& shown) {
    const std::size_t point = shown.find('.');
    return point == std::string::npos ? 0 : shown.size() - point - 1;
}

template <class Real>
std::string Shown(const std::optional<Estimate<Real>>& estimate) {
    return estimate ? RightDigits(estimate->value, estimate->error) : std::string();
}

}  // namespace
}  // namespace tarvel
