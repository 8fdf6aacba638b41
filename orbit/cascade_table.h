#pragma once
// The period-doubling cascade as a table of texts: a row per level (n, the
// period 2^n, R_n, delta_n, alpha_n) and the limits R_inf, delta and alpha
// beside their published values. Every measured value shows only its right
// digits (cascade_digits.h); a cell without a value is empty.

#include <string>
#include <vector>

#include "cascade.h"

namespace tarvel {

struct CascadeTable {
    std::vector<std::string> levelHeader;  // n, period, R_n, delta_n, alpha_n
    std::vector<std::vector<std::string>> levels;
    std::vector<std::string> limitHeader;  // limit, measured, published
    std::vector<std::vector<std::string>> limits;
};

// The published values as the window shows them, cut with an ellipsis
// (U+2026); the copied text leaves the ellipsis out, so that a spreadsheet
// reads them as numbers.
inline constexpr const char* kPublishedRInfinityText = "3.569945671870944";
inline constexpr const char* kPublishedDeltaText = "4.669201609102990";
inline constexpr const char* kPublishedAlphaText = "-2.502907875095892";
inline constexpr const char* kEllipsis = "\u2026";

CascadeTable MakeCascadeTable(const Cascade<long double>& cascade);

// Tab-separated, one line per row ending in "\n": the level header and rows,
// an empty line, the limit header and rows. UTF-8.
std::string CascadeTableText(const CascadeTable& table);

}  // namespace tarvel
