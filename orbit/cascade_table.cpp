/*
 * Turns a cascade's estimates into text cells, then joins a table's cells into tab-separated
 * lines. The cells are fixed in the first step, so the second does no number formatting.
 */
#include "cascade_table.h"

#include <optional>

#include "cascade_digits.h"

namespace tarvel {

namespace {

// A missing estimate gives an empty cell, so its row keeps the full number of columns.
std::string Digits(const std::optional<Estimate<long double>>& estimate) {
    return estimate ? RightDigits(estimate->value, estimate->error) : std::string();
}

// The tab precedes each cell but the first, so "3", "", "8" becomes 3, two tabs, 8: an empty cell
// still holds its column.
void AppendLine(std::string& text, const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) {
            text += '\t';
        }
        text += cells[i];
    }
    text += '\n';
}

}  // namespace

CascadeTable MakeCascadeTable(const Cascade<long double>& cascade) {
    CascadeTable table;
    table.levelHeader = {"n", "period", "R\u2099", "\u03b4\u2099", "\u03b1\u2099"};
    for (const CascadeRow<long double>& row : cascade.rows) {
        table.levels.push_back({std::to_string(row.n), std::to_string(row.period),
                                RightDigits(row.r.value, row.r.error), Digits(row.delta),
                                Digits(row.alpha)});
    }
    table.limitHeader = {"limit", "measured", "published"};
    table.limits = {
        {"R\u221e", Digits(cascade.rInfinity), kPublishedRInfinityText},
        {"\u03b4", Digits(cascade.delta), kPublishedDeltaText},
        {"\u03b1", Digits(cascade.alpha), kPublishedAlphaText},
    };
    return table;
}

std::string CascadeTableText(const CascadeTable& table) {
    std::string text;
    AppendLine(text, table.levelHeader);
    for (const auto& row : table.levels) {
        AppendLine(text, row);
    }
    // The blank line parts the five-column levels from the three-column limits.
    text += '\n';
    AppendLine(text, table.limitHeader);
    for (const auto& row : table.limits) {
        AppendLine(text, row);
    }
    return text;
}

}  // namespace tarvel
