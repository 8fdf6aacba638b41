// The names of saved figures: the caption made safe for a file name, and the
// format a chosen name and type ask for.
#include "figure_naming.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "file_filter.h"

namespace tarvel {

namespace {

// One case of the SafeName table: a caption, the rule set it is cleaned under, and the exact name
// that must come out. The label in name takes no part in the check and serves only to identify the
// row.
struct SafeNameRow {
    const char* name;
    // Held as std::string, not a C string, because one row has a NUL in the middle and must keep
    // the characters after it.
    std::string caption;
    FileNameRules rules;
    std::string expected;
};

// GoogleTest finds this overload through the argument's namespace, so it has to stay in the same
// namespace as the row type. Without it, parameters would be printed as a raw byte dump.
void PrintTo(const SafeNameRow& row, std::ostream* out) {
    *out << row.name;
}

class SafeName : public ::testing::TestWithParam<SafeNameRow> {};

// The whole result is compared, so a row checks the characters that must survive as well as those
// that are replaced, dropped or added.
TEST_P(SafeName, ReplacesOnlyWhatANameCannotHold) {
    const SafeNameRow& row = GetParam();
    EXPECT_EQ(SafeFileName(row.caption, row.rules), row.expected);
}

// Serves as both input and expected result: its periods, comma, equals signs, blanks and brackets
// are allowed under either rule set.
const std::string kRunCaption = "Results for r=3.800, x=0.900 (m)";
// The parentheses matter: they select the count-and-character constructor, where braces would ask
// for a list of characters.
const std::string kLongCaption(300, 'a');

// The NUL row passes length 3, since the literal alone would end at "a". In the last row 199
// letters, a two-byte character and "b" make 202 bytes; cutting at 200 would keep half of that
// character, so the result stops at 199. Its "b" is a separate literal because a hex escape would
// otherwise swallow it as another digit. Names that come out empty or hold nothing but periods
// become "figure".
INSTANTIATE_TEST_SUITE_P(
    Table, SafeName,
    ::testing::Values(
        SafeNameRow{"run caption kept whole (posix)", kRunCaption, FileNameRules::Posix,
                    kRunCaption},
        SafeNameRow{"run caption kept whole (portable)", kRunCaption, FileNameRules::Portable,
                    kRunCaption},
        SafeNameRow{"series caption kept whole",
                    "Earth Climate from 422,000 years ago (left) to present (right)",
                    FileNameRules::Posix,
                    "Earth Climate from 422,000 years ago (left) to present (right)"},
        SafeNameRow{"slash replaced", "x(n)/x(n+1)", FileNameRules::Posix, "x(n)_x(n+1)"},
        SafeNameRow{"NUL replaced", std::string("a\0b", 3), FileNameRules::Posix, "a_b"},
        SafeNameRow{"posix keeps what windows forbids", "a\\b:c*d?e\"f<g>h|i", FileNameRules::Posix,
                    "a\\b:c*d?e\"f<g>h|i"},
        SafeNameRow{"portable forbidden characters replaced", "a\\b:c*d?e\"f<g>h|i/j",
                    FileNameRules::Portable, "a_b_c_d_e_f_g_h_i_j"},
        SafeNameRow{"portable control character replaced", "a\tb", FileNameRules::Portable, "a_b"},
        SafeNameRow{"portable trailing blanks and periods dropped", "plot. . ",
                    FileNameRules::Portable, "plot"},
        SafeNameRow{"non-ASCII kept", "x\xc3\xa9y", FileNameRules::Portable, "x\xc3\xa9y"},
        SafeNameRow{"portable device name gets a mark", "con", FileNameRules::Portable, "_con"},
        SafeNameRow{"portable device name before a period", "COM1.plot", FileNameRules::Portable,
                    "_COM1.plot"},
        SafeNameRow{"portable: a longer name is no device", "console", FileNameRules::Portable,
                    "console"},
        SafeNameRow{"empty caption", "", FileNameRules::Posix, "figure"},
        SafeNameRow{"dot-dot caption", "..", FileNameRules::Posix, "figure"},
        SafeNameRow{"only periods (portable)", "...", FileNameRules::Portable, "figure"},
        SafeNameRow{"long caption cut to 200 bytes", kLongCaption, FileNameRules::Posix,
                    std::string(200, 'a')},
        SafeNameRow{"cut never splits a character", std::string(199, 'a') + "\xc3\xa9" + "b",
                    FileNameRules::Posix, std::string(199, 'a')}));

// One case of the path table: the path as typed, the type selected in the dialog, and the path and
// type that must result from the two together.
struct TargetRow {
    const char* name;
    std::string path;
    FigureType selected;
    FigureTarget expected;
};

void PrintTo(const TargetRow& row, std::ostream* out) {
    *out << row.name;
}

class Target : public ::testing::TestWithParam<TargetRow> {};

// A known extension in the typed name overrules the selected type and leaves the path untouched;
// otherwise the selected type stands and its extension is added at the end.
TEST_P(Target, NameExtensionWinsElseSelectedTypeIsAppended) {
    const TargetRow& row = GetParam();
    const FigureTarget target = ResolveFigurePath(row.path, row.selected);
    EXPECT_EQ(target.path, row.expected.path);
    EXPECT_EQ(target.type, row.expected.type);
}

INSTANTIATE_TEST_SUITE_P(Table, Target,
                         ::testing::Values(TargetRow{"svg name, png selected",
                                                     "/d/plot.svg",
                                                     FigureType::Png,
                                                     {"/d/plot.svg", FigureType::Svg}},
                                           TargetRow{"pdf name, svg selected",
                                                     "/d/plot.pdf",
                                                     FigureType::Svg,
                                                     {"/d/plot.pdf", FigureType::Pdf}},
                                           TargetRow{"png name, pdf selected: plain png",
                                                     "/d/plot.png",
                                                     FigureType::Pdf,
                                                     {"/d/plot.png", FigureType::Png}},
                                           TargetRow{"png name keeps double resolution",
                                                     "/d/plot.png",
                                                     FigureType::PngDouble,
                                                     {"/d/plot.png", FigureType::PngDouble}},
                                           TargetRow{"gif name, png selected",
                                                     "/d/r3.5.GIF",
                                                     FigureType::Png,
                                                     {"/d/r3.5.GIF", FigureType::Gif}},
                                           TargetRow{"upper-case extension",
                                                     "/d/PLOT.SVG",
                                                     FigureType::Png,
                                                     {"/d/PLOT.SVG", FigureType::Svg}},
                                           TargetRow{"no extension gets the selected one",
                                                     "/d/plot",
                                                     FigureType::Pdf,
                                                     {"/d/plot.pdf", FigureType::Pdf}},
                                           TargetRow{"double resolution appends .png",
                                                     "/d/plot",
                                                     FigureType::PngDouble,
                                                     {"/d/plot.png", FigureType::PngDouble}},
                                           TargetRow{"other extension kept, selected one appended",
                                                     "/d/plot.txt",
                                                     FigureType::Svg,
                                                     {"/d/plot.txt.svg", FigureType::Svg}},
                                           TargetRow{"caption's periods are no extension",
                                                     "/d/Results for r=3.800, x=0.900 (m)",
                                                     FigureType::Svg,
                                                     {"/d/Results for r=3.800, x=0.900 (m).svg",
                                                      FigureType::Svg}},
                                           TargetRow{"a folder's period is no extension",
                                                     "/d.svg/plot",
                                                     FigureType::Pdf,
                                                     {"/d.svg/plot.pdf", FigureType::Pdf}}));

// What the user picks in the save dialog's type list decides the format and,
// for a name typed without one, the extension; the dialog opens again on the
// type saved last.
struct FilterEntryRow {
    std::string text;
    std::string pattern;
    FigureType type;
    std::string savedAs;  // "/d/plot" typed with this entry chosen
};

// Checks the mapping both ways: from list position to type and saved path, and from type back to
// the same position.
TEST(FigureFilter, EachEntrySavesItsFormat) {
    // The order is part of the test: a row's place in this array is the zero-based index of its
    // entry in the dialog's list.
    const FilterEntryRow rows[] = {
        {"PNG Image (*.png)", "*.png", FigureType::Png, "/d/plot.png"},
        {"PNG Image, double resolution (*.png)", "*.png", FigureType::PngDouble, "/d/plot.png"},
        {"SVG Drawing (*.svg)", "*.svg", FigureType::Svg, "/d/plot.svg"},
        {"PDF Document (*.pdf)", "*.pdf", FigureType::Pdf, "/d/plot.pdf"},
    };
    const std::vector<FileFilter> entries = ParseFileFilter(kFigureFilter);
    // Must stop the test on a mismatch, because the loop below runs over entries and a longer list
    // would read past the end of rows.
    ASSERT_EQ(entries.size(), std::size(rows));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const FilterEntryRow& row = rows[i];
        EXPECT_EQ(entries[i], (FileFilter{row.text, row.pattern})) << row.text;
        const int index = static_cast<int>(i);
        // The typed path has no extension, so the one in the result can come only from the type.
        // Both PNG entries yield "/d/plot.png" and are told apart by the type alone.
        const FigureTarget saved = ResolveFigurePath("/d/plot", FigureTypeAt(index));
        EXPECT_EQ(saved, (FigureTarget{row.savedAs, row.type})) << row.text;
        EXPECT_EQ(FilterIndexOf(row.type), index) << row.text << ": reopened on another entry";
    }
}

// Index 4 is left out on purpose: FigureTypeAt knows only the index, not which list was shown, and
// answers Gif for it. The first index past the longer list is 5.
TEST(FigureFilter, AnEntryTheListDoesNotHaveSavesAPng) {
    // A dialog that reports no entry (-1) or one past the list.
    for (const int index : {-1, 5, 1000}) {
        EXPECT_EQ(ResolveFigurePath("/d/plot", FigureTypeAt(index)),
                  (FigureTarget{"/d/plot.png", FigureType::Png}))
            << "entry " << index;
    }
}

// The plane plot's list adds the GIF animation as a fifth entry.
TEST(FigureFilter, TheAnimatedListAddsTheGif) {
    EXPECT_EQ(FigureTypeAt(4), FigureType::Gif);
    // This index lies beyond the four entries of kFigureFilter, so code that preselects the last
    // saved type has to check that the list on offer reaches that far.
    EXPECT_EQ(FilterIndexOf(FigureType::Gif), 4);
    // The order of the label and pattern pairs fixes the indexes. The GIF comes last, so the four
    // entries before it keep positions 0 to 3 and one mapping serves both lists.
    EXPECT_EQ(std::string(kAnimatedFigureFilter),
              "PNG Image (*.png)|*.png|PNG Image, double resolution (*.png)|*.png|"
              "SVG Drawing (*.svg)|*.svg|PDF Document (*.pdf)|*.pdf|"
              "GIF animation (*.gif)|*.gif||");
}

// The default name is the same on every system and holds no ':', which FAT
// and SMB drives and macOS refuse.
TEST(SafeName, TheDefaultRulesArePortable) {
    // No rule set is passed, so the default applies. The colon, which Posix would keep, becomes an
    // underscore, while the period inside "2.5" stays because it is not at the end.
    EXPECT_EQ(SafeFileName("Orbit Diagram: r from 2.5 to 4"), "Orbit Diagram_ r from 2.5 to 4");
    EXPECT_EQ(SafeFileName("plot. "), "plot");
}

}  // namespace

}  // namespace tarvel
