/*
 * Turns a bar-separated filter string into text and pattern pairs, and each pair into a Qt name
 * filter. Both steps cut with SplitAt and trim with Trimmed, which return views into the caller's
 * text; ParseFileFilter copies them into strings before returning.
 */
#include "file_filter.h"

namespace tarvel {

namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
    std::vector<std::string_view> fields;
    for (;;) {
        const auto bar = text.find(separator);
        // Without a further separator, bar is npos and substr takes the whole rest, so even empty
        // text yields one field.
        fields.push_back(text.substr(0, bar));
        if (bar == std::string_view::npos) {
            return fields;
        }
        text.remove_prefix(bar + 1);
    }
}

}  // namespace

std::vector<FileFilter> ParseFileFilter(std::string_view filter) {
    const std::vector<std::string_view> fields = SplitAt(filter, '|');
    std::vector<FileFilter> filters;
    // "A|*.a||" splits into "A", "*.a" and two empty fields; the second pair's empty text ends the
    // list.
    for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
        const std::string_view text = fields[i];
        const std::string_view pattern = Trimmed(fields[i + 1]);
        if (text.empty() || pattern.empty()) {
            break;
        }
        filters.push_back({std::string(text), std::string(pattern)});
    }
    return filters;
}

// The text "TXT Files " with the pattern "*.txt; *.*" gives "TXT Files (*.txt *)".
std::string NameFilter(const FileFilter& filter) {
    std::string patterns;
    for (const std::string_view field : SplitAt(filter.pattern, ';')) {
        const std::string_view pattern = Trimmed(field);
        if (pattern.empty()) {
            continue;
        }
        if (!patterns.empty()) {
            patterns += ' ';
        }
        patterns += pattern == "*.*" ? std::string_view("*") : pattern;
    }
    std::string_view text = Trimmed(filter.text);
    if (text.empty()) {
        text = Trimmed(filter.pattern);
    }
    return std::string(text) + " (" + patterns + ")";
}

}  // namespace tarvel
