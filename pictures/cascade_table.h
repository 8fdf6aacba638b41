#pragma once
// The period-doubling cascade as a table of texts: a row per level (n, the
// period 2^n, R_n with delta_n and alpha_n, the birth point r_n with its own
// delta_n) and the limits R_inf, delta and alpha beside their published
// values. Every measured value shows only its right digits
// (cascade_digits.h); a cell without a value is empty.

#include <string>
#include <vector>

#include "cascade.h"

namespace tarvel {

struct CascadeTable {
    std::vector<std::string> levelHeader;  // n, period, R_n, delta_n, alpha_n, r_n, delta_n of r_n
    std::vector<std::vector<std::string>> levels;
    std::vector<std::string> limitHeader;  // limit, measured, published
    std::vector<std::vector<std::string>> limits;
};

// The published values to every digit the table holds, correctly rounded, so
// that their last digit reads as a rounded one wherever they are shown.
inline constexpr const char* kPublishedRInfinityText = "3.569945671870944901842";
inline constexpr const char* kPublishedDeltaText = "4.669201609102990671853";
inline constexpr const char* kPublishedAlphaText = "-2.502907875095892822284";

CascadeTable MakeCascadeTable(const Cascade<long double>& cascade);

enum class TableSeparator {
    Tab,    // for the clipboard and .tsv files
    Comma,  // .csv files: a cell holding a comma, a quote or a line break is quoted
};

// One line per row ending in "\n": the level header and rows, an empty line,
// the limit header and rows. UTF-8.
std::string CascadeTableText(const CascadeTable& table,
                             TableSeparator separator = TableSeparator::Tab);

}  // namespace tarvel
