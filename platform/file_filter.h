#pragma once
// The file dialogs' filter list in the framework's form "text|pattern|...||".
//
// The string is cut at the bars into pairs of display text and pattern; the
// blanks around each pattern are removed, the text is kept as given. The list
// ends at the first empty display text (the "||" at the end) or where a text
// has no pattern after it, so a string without the closing "||" reads up to its
// end and a trailing text without a pattern is dropped.

#include <string>
#include <string_view>
#include <vector>

namespace tarvel {

struct FileFilter {
    std::string text;     // shown to the user, e.g. "TXT Files (*.txt) "
    std::string pattern;  // e.g. "*.txt"; several are separated by ';'
    friend bool operator==(const FileFilter&, const FileFilter&) = default;
};

std::vector<FileFilter> ParseFileFilter(std::string_view filter);

// The entry in the name-filter form of a Qt file dialog, "text (patterns)":
// the text without its surrounding blanks (the pattern where the text is
// blank), then the patterns separated by blanks. "*.*" means every file, as
// in the Windows file dialogs, so it becomes "*"; Qt would otherwise hide a
// name without a period.
std::string NameFilter(const FileFilter& filter);

}  // namespace tarvel
