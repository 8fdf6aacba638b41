/*
 * Builds the rows, notes and spoken description of the measured cascades as UTF-8 strings, with no
 * widget involved. Each entry either has a result or is still waiting, and the functions handle
 * both. MakeUniversalityTable fills the cells, calling UniversalityNote for the last one, and
 * UniversalityTableText joins a finished table into lines. UniversalityDescription works from the
 * entries directly and falls back on the same note when a map has no delta.
 */
#include "universality_table.h"

#include <algorithm>

#include "cascade_digits.h"
#include "cascade_table.h"

namespace tarvel {

namespace {

// A value that wasn't estimated becomes an empty cell, not a zero.
std::string Digits(const std::optional<Estimate<double>>& estimate) {
    return estimate ? RightDigits(estimate->value, estimate->error) : std::string();
}

// "R₁₆": R with its index, n >= 0, as subscript digits.
std::string SubscriptedR(int n) {
    static const char* const kSubscripts[] = {"\u2080", "\u2081", "\u2082", "\u2083", "\u2084",
                                              "\u2085", "\u2086", "\u2087", "\u2088", "\u2089"};
    std::string digits;
    // The clamp keeps out a minus sign, which would index before the start of the array. 16
    // becomes the characters 1 and 6, each looked up in turn.
    for (const char digit : std::to_string(std::max(n, 0))) {
        digits += kSubscripts[digit - '0'];
    }
    return "R" + digits;
}

// The defaults are empty strings, not null, since both members are turned into std::string.
struct Published {
    const char* delta = "";
    const char* alpha = "";
};

// The comparison is exact, and an empty z equals neither number, so it gets the empty pair.
Published PublishedFor(const std::optional<double>& z) {
    if (z == 2.0) {
        return {kPublishedDeltaText, kPublishedAlphaText};
    }
    if (z == 4.0) {
        return {kPublishedQuarticDeltaText, kPublishedQuarticAlphaText};
    }
    return {};
}

}  // namespace

// Ends that stopped the search explain themselves; the last three fall through to the range of
// levels measured.
std::string UniversalityNote(const UniversalityResult& result) {
    switch (result.end) {
        case CascadeEnd::NoSmoothTop:
            return "no period-doubling cascade: the top is a corner";
        case CascadeEnd::NeedsOneHump:
            return "no period-doubling cascade: it needs one hump";
        case CascadeEnd::NotFound:
            return result.levels <= 0 ? "no period-doubling cascade in its r range"
                                      : "no cycle of period 2^" + std::to_string(result.levels) +
                                            " through the top in its r range";
        case CascadeEnd::NoConvergence:
            // Levels count from R₀, so the index equal to the count is the first one not obtained:
            // after 5 levels, R₅ failed.
            return "Newton's method did not converge for " + SubscriptedR(result.levels);
        case CascadeEnd::Cancelled:
            return "measurement stopped";
        case CascadeEnd::Reached:
        case CascadeEnd::PrecisionLimit:
        case CascadeEnd::LevelLimit:
            break;
    }
    if (result.levels <= 0) {
        return "no period-doubling cascade in its r range";
    }
    // With 17 levels the last index is 16, giving R₀ … R₁₆; a single level is named alone.
    return result.levels == 1 ? SubscriptedR(0)
                              : SubscriptedR(0) + " \u2026 " + SubscriptedR(result.levels - 1);
}

UniversalityTable MakeUniversalityTable(const std::vector<UniversalityEntry>& entries) {
    UniversalityTable table;
    // Each row below must supply these eight cells in this order; the window also finds the
    // measured columns by position.
    table.header = {
        "map", "top z", "R\u221e", "\u03b4", "\u03b1", "published \u03b4", "published \u03b1",
        "note"};
    for (const UniversalityEntry& entry : entries) {
        const std::optional<double> z = TopOrder(entry.map);
        const Published published = PublishedFor(z);
        std::vector<std::string> row = {entry.map.Name(), z ? RightDigits(*z, 0) : std::string()};
        if (entry.result) {
            row.push_back(Digits(entry.result->rInfinity));
            row.push_back(Digits(entry.result->delta));
            row.push_back(Digits(entry.result->alpha));
        } else {
            // Three blanks stand in for the measured values, so the published columns don't slide
            // left.
            row.insert(row.end(), 3, std::string());
        }
        row.push_back(published.delta);
        row.push_back(published.alpha);
        row.push_back(entry.result ? UniversalityNote(*entry.result) : "measuring\u2026");
        table.rows.push_back(std::move(row));
    }
    return table;
}

std::string UniversalityDescription(const std::vector<UniversalityEntry>& entries) {
    std::string text = "Period-doubling cascades of " + std::to_string(entries.size()) +
                       " maps side by side, with delta plotted against the order z of the top.";
    int waiting = 0;
    for (const UniversalityEntry& entry : entries) {
        // Waiting maps get no sentence of their own, only a share in the count at the end.
        if (!entry.result) {
            ++waiting;
            continue;
        }
        const std::string delta = Digits(entry.result->delta);
        const std::string alpha = Digits(entry.result->alpha);
        text += " " + entry.map.Name() + ": ";
        text += delta.empty() ? UniversalityNote(*entry.result)
                              : "delta " + delta + ", alpha " + (alpha.empty() ? "unknown" : alpha);
        text += ".";
    }
    text +=
        " Every quadratic top gives the same delta 4.6692 and alpha -2.5029; a flatter top, "
        "of higher order z, gives a larger delta.";
    if (waiting > 0) {
        text += " Still measuring " + std::to_string(waiting) + " of them.";
    }
    return text;
}

std::string UniversalityTableText(const UniversalityTable& table) {
    std::string text;
    const auto appendLine = [&text](const std::vector<std::string>& cells) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            // The tab goes before every cell but the first, so empty cells still hold their
            // column.
            text += i > 0 ? "\t" : "";
            text += cells[i];
        }
        text += '\n';
    };
    appendLine(table.header);
    for (const auto& row : table.rows) {
        appendLine(row);
    }
    return text;
}

}  // namespace tarvel
