#pragma once
// The names of saved figures: the types a figure is saved as, the default name
// made from a window's caption, and the type a chosen name asks for.

#include <string>
#include <string_view>

namespace tarvel {

enum class FigureType {
    Png,        // the window's picture at the screen's device pixel ratio
    PngDouble,  // the same at twice that ratio
    Svg,
    Pdf,
};

// The save dialog's filter list, one entry per type in the order above.
extern const char* const kFigureFilter;

// The type of the save dialog's filter entry `index`; Png for an unknown one.
FigureType FigureTypeAt(int index);
int FilterIndexOf(FigureType type);

// ".png", ".svg" or ".pdf".
std::string FigureExtension(FigureType type);

enum class FileNameRules {
    Posix,    // a name holds anything but '/' and NUL
    Windows,  // nor \ : * ? " < > |, control characters, or trailing blanks and periods
};
#ifdef _WIN32
inline constexpr FileNameRules kNativeFileNameRules = FileNameRules::Windows;
#else
inline constexpr FileNameRules kNativeFileNameRules = FileNameRules::Posix;
#endif

// The caption as a file name, without extension: each character the rules do
// not allow becomes '_', everything else is kept. Cut to at most 200 bytes at
// a character's boundary, so an extension still fits; "figure" where nothing
// usable is left.
std::string SafeFileName(std::string_view caption, FileNameRules rules = kNativeFileNameRules);

struct FigureTarget {
    std::string path;
    FigureType type = FigureType::Png;
    friend bool operator==(const FigureTarget&, const FigureTarget&) = default;
};

// A name that ends in .png, .svg or .pdf (in any case) is saved in that format,
// whatever type was selected (.png keeps the double resolution if that was
// selected); any other name gets the selected type's extension.
FigureTarget ResolveFigurePath(const std::string& path, FigureType selected);

}  // namespace tarvel
