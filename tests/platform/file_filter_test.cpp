/*
 * Checks the two steps from a bar-separated Windows filter string to the name filters of Qt's file
 * dialog. ParseFileFilter cuts the string into pairs of display text and pattern, and NameFilter
 * writes one pair as a text followed by its patterns in parentheses. The parser leaves blanks
 * around the display text and NameFilter trims them, so some of the name rows start from texts
 * with such blanks.
 */
#include "file_filter.h"

#include <gtest/gtest.h>

#include <string>

#include "row_name.h"
#include "services_test_rows.h"

namespace tarvel {

namespace {

struct ParseRow {
    const char* name;
    const char* filter;
    std::vector<FileFilter> expected;
};

class ParseFileFilterTest : public ::testing::TestWithParam<ParseRow> {};

TEST_P(ParseFileFilterTest, CutsAtTheBars) {
    EXPECT_EQ(ParseFileFilter(GetParam().filter), GetParam().expected);
}

// A pair counts only when both halves are there, and the first incomplete one ends the list rather
// than being skipped. In "Text Files| |Other|*.o||" the first pattern is empty once its blanks are
// gone, so the sound pair after it is not reached and the result is empty.
INSTANTIATE_TEST_SUITE_P(
    Filters, ParseFileFilterTest,
    ::testing::Values(
        ParseRow{"points export: two pairs, texts kept, blanks around patterns removed",
                 "TXT Files (*.txt) | *.txt | All Files (*.*) | *.* ||",
                 {{"TXT Files (*.txt) ", "*.txt"}, {" All Files (*.*) ", "*.*"}}},
        ParseRow{"series import: one pair", "All Files (*.*)|*.*||", {{"All Files (*.*)", "*.*"}}},
        ParseRow{"no closing bars: read up to the end",
                 "All Files (*.*)|*.*",
                 {{"All Files (*.*)", "*.*"}}},
        ParseRow{"trailing text without a pattern is dropped",
                 "Text Files|*.txt|Other",
                 {{"Text Files", "*.txt"}}},
        ParseRow{"trailing text with an empty pattern is dropped",
                 "Text Files|*.txt|Other||",
                 {{"Text Files", "*.txt"}}},
        ParseRow{"a blank pattern ends the list", "Text Files| |Other|*.o||", {}},
        ParseRow{"an empty text ends the list", "|*.txt|Text Files|*.txt||", {}},
        ParseRow{"pairs after the closing bars are not read", "A|*.a||B|*.b||", {{"A", "*.a"}}},
        ParseRow{
            "several patterns stay one pattern", "Data| *.txt;*.dat |", {{"Data", "*.txt;*.dat"}}},
        ParseRow{"tabs around a pattern are blanks", "Data|\t*.dat\t||", {{"Data", "*.dat"}}},
        ParseRow{"empty filter: no pair", "", {}},
        ParseRow{"only the closing bars: no pair", "||", {}},
        ParseRow{"a single bar: no pair", "|", {}}),
    [](const ::testing::TestParamInfo<ParseRow>& row) { return RowName(row.param.name); });

struct NameRow {
    const char* name;
    FileFilter filter;
    const char* expected;
};

class NameFilterTest : public ::testing::TestWithParam<NameRow> {};

TEST_P(NameFilterTest, GivesQtsTextAndPatternsForm) {
    EXPECT_EQ(NameFilter(GetParam().filter), GetParam().expected);
}

// Qt separates patterns by blanks, not semicolons, and its *.* would miss names without a period,
// hence the plain star. In "*.txt; *.dat;;" the empty pieces after the last semicolons have to
// vanish, which leaves "*.txt *.dat".
INSTANTIATE_TEST_SUITE_P(
    Filters, NameFilterTest,
    ::testing::Values(NameRow{"text trimmed, pattern appended",
                              {"TXT Files (*.txt) ", "*.txt"},
                              "TXT Files (*.txt) (*.txt)"},
                      NameRow{"star dot star matches every file, names without a period too",
                              {" All Files (*.*) ", "*.*"},
                              "All Files (*.*) (*)"},
                      NameRow{"patterns separated by semicolons become blank-separated",
                              {"Data", "*.txt; *.dat;;"},
                              "Data (*.txt *.dat)"},
                      NameRow{"a blank text shows the pattern", {"  ", "*.txt"}, "*.txt (*.txt)"}),
    [](const ::testing::TestParamInfo<NameRow>& row) { return RowName(row.param.name); });

}  // namespace

}  // namespace tarvel
