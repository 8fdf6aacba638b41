#pragma once
// The Universality window's table as texts: a row per map (its name, the order
// z of its top, R_inf, delta and alpha with only their right digits, the
// published delta and alpha where they exist, and a note on how far it was
// measured or why it has no cascade), and its tab-separated copy. A map not
// measured yet has empty value cells and the note "measuring…".

#include <optional>
#include <string>
#include <vector>

#include "universality.h"

namespace tarvel {

struct UniversalityTable {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
};

// The published values of a top of order z = 4, in the digits published.
inline constexpr const char* kPublishedQuarticDeltaText = "7.2846862171";
inline constexpr const char* kPublishedQuarticAlphaText = "-1.6903029714";

UniversalityTable MakeUniversalityTable(const std::vector<UniversalityEntry>& entries);

// The note of a measured map: "R₀ … R₁₆" for the levels measured, or why there
// is no cascade ("no period-doubling cascade: the top is a corner").
std::string UniversalityNote(const UniversalityResult& result);

// The window in words for a screen reader: each measured map's delta and
// alpha, what they show, and how many maps are still being measured.
std::string UniversalityDescription(const std::vector<UniversalityEntry>& entries);

// The header and one line per map, cells separated by tabs, each line ending
// in "\n". UTF-8.
std::string UniversalityTableText(const UniversalityTable& table);

}  // namespace tarvel
