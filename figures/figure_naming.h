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
    Gif,  // the plane plot's animation; one frame in other windows
};

// The save dialog's filter list, one entry per type in the order above; the
// GIF entry only in the list of a window that animates.
extern const char* const kFigureFilter;
extern const char* const kAnimatedFigureFilter;

// The type of the save dialog's filter entry `index`; Png for an unknown one.
FigureType FigureTypeAt(int index);
int FilterIndexOf(FigureType type);

// ".png", ".svg", ".pdf" or ".gif".
std::string FigureExtension(FigureType type);

enum class FileNameRules {
    Posix,     // a name holds anything but '/' and NUL
    Portable,  // nor \ : * ? " < > |, control characters, trailing blanks and periods,
               // or a device name of Windows (CON, NUL, COM1, ...): a name that
               // Windows, FAT and SMB drives and macOS all take
};

// The caption as a file name, without extension: each character the rules do
// not allow becomes '_', everything else is kept; a device name gets a '_'
// in front. Cut to at most 200 bytes at a character's boundary, so an
// extension still fits; "figure" where nothing usable is left. The default
// names of figures follow the portable rules on every system, as a figure
// often goes to a USB stick or a shared drive.
std::string SafeFileName(std::string_view caption, FileNameRules rules = FileNameRules::Portable);

struct FigureTarget {
    std::string path;
    FigureType type = FigureType::Png;
    friend bool operator==(const FigureTarget&, const FigureTarget&) = default;
};

// A name that ends in .png, .svg, .pdf or .gif (in any case) is saved in that format,
// whatever type was selected (.png keeps the double resolution if that was
// selected); any other name gets the selected type's extension.
FigureTarget ResolveFigurePath(const std::string& path, FigureType selected);

}  // namespace tarvel
