/*
 * Turns a computed cascade into rows of text cells, then joins those cells into one string for the
 * clipboard or a file. MakeCascadeTable does all the number formatting, passing each estimate's
 * own error to RightDigits; CascadeTableText only writes finished cells. Headers and cells are
 * matched by position alone, so a column added to one list needs its partner in the other.
 */
#include "cascade_table.h"

#include <optional>

#include "cascade_digits.h"

namespace tarvel {

namespace {

// A missing estimate becomes an empty cell, not a dropped one, so the columns after it stay under
// their headers.
std::string Digits(const std::optional<Estimate<long double>>& estimate) {
    return estimate ? RightDigits(estimate->value, estimate->error) : std::string();
}

// Quotes only when needed, doubling inner quotes: a"b becomes "a""b", while 3.56 passes unchanged.
std::string CsvCell(const std::string& cell) {
    if (cell.find_first_of(",\"\r\n") == std::string::npos) {
        return cell;
    }
    std::string quoted = "\"";
    for (const char c : cell) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + '"';
}

void AppendLine(std::string& text, const std::vector<std::string>& cells,
                TableSeparator separator) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // Tab-separated cells go out unquoted, so they must hold no tab or line break themselves.
        if (separator == TableSeparator::Tab) {
            text += i > 0 ? "\t" : "";
            text += cells[i];
        } else {
            text += i > 0 ? "," : "";
            text += CsvCell(cells[i]);
        }
    }
    text += '\n';
}

}  // namespace

CascadeTable MakeCascadeTable(const Cascade<long double>& cascade) {
    CascadeTable table;
    table.levelHeader = {"n",
                         "period",
                         "R\u2099",
                         "\u03b4\u2099",
                         "\u03b1\u2099",
                         "r\u2099",
                         "\u03b4\u2099 of r\u2099"};
    for (const CascadeRow<long double>& row : cascade.rows) {
        // R_n is a plain estimate in each row; the four after it are optional and go through
        // Digits.
        table.levels.push_back({std::to_string(row.n), std::to_string(row.period),
                                RightDigits(row.r.value, row.r.error), Digits(row.delta),
                                Digits(row.alpha), Digits(row.birth), Digits(row.birthDelta)});
    }
    table.limitHeader = {"limit", "measured", "published"};
    table.limits = {
        {"R\u221e", Digits(cascade.rInfinity), kPublishedRInfinityText},
        {"\u03b4", Digits(cascade.delta), kPublishedDeltaText},
        {"\u03b1", Digits(cascade.alpha), kPublishedAlphaText},
    };
    return table;
}

std::string CascadeTableText(const CascadeTable& table, TableSeparator separator) {
    std::string text;
    AppendLine(text, table.levelHeader, separator);
    for (const auto& row : table.levels) {
        AppendLine(text, row, separator);
    }
    text += '\n';
    AppendLine(text, table.limitHeader, separator);
    for (const auto& row : table.limits) {
        AppendLine(text, row, separator);
    }
    return text;
}

}  // namespace tarvel
