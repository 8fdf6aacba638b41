/*
 * Turns a window's caption into a default file name, and a chosen path into a path and figure
 * type. One table ties each type to its extension, and its order is that of the save dialogs'
 * filter entries, so index, type and extension are looked up through the same rows. A caption's
 * name passes through replacing, cutting and trimming in a fixed order, since each step can leave
 * something for the next to handle.
 */
#include "figure_naming.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace tarvel {

namespace {

constexpr std::size_t kMaxNameBytes = 200;

struct TypeEntry {
    FigureType type;
    const char* extension;
};

// In the order of kFigureFilter's entries.
constexpr std::array<TypeEntry, 5> kTypes{{
    {FigureType::Png, ".png"},
    {FigureType::PngDouble, ".png"},
    {FigureType::Svg, ".svg"},
    {FigureType::Pdf, ".pdf"},
    {FigureType::Gif, ".gif"},
}};

bool AllowedIn(unsigned char c, FileNameRules rules) {
    if (c == '/' || c == '\0') {
        return false;
    }
    if (rules == FileNameRules::Posix) {
        return true;
    }
    constexpr std::string_view kForbidden = "\\:*?\"<>|";
    // The comparison is on an unsigned char, so the bytes of a UTF-8 sequence, 0x80 and up, pass;
    // as negative signed values they would be taken for control characters.
    return c >= 0x20 && kForbidden.find(static_cast<char>(c)) == std::string_view::npos;
}

// The largest length up to `limit` that does not cut a UTF-8 sequence.
std::size_t CharacterBoundary(const std::string& text, std::size_t limit) {
    if (text.size() <= limit) {
        return text.size();
    }
    std::size_t end = limit;
    // text[end] is the first byte to be cut off. If it is a continuation byte (10xxxxxx), the cut
    // falls inside a character: with one at bytes 199 to 201 and a limit of 200, end steps back to
    // 199.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0u) == 0x80u) {
        --end;
    }
    return end;
}

std::string LowerAscii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Windows opens a device for these names, whatever extension follows.
bool IsDeviceName(const std::string& name) {
    // The stem ends at the first period, so "CON.tar.gz" is tested as "con".
    const std::string stem = LowerAscii(name.substr(0, name.find('.')));
    constexpr std::array<std::string_view, 4> kDevices{"con", "prn", "aux", "nul"};
    if (std::find(kDevices.begin(), kDevices.end(), stem) != kDevices.end()) {
        return true;
    }
    return stem.size() == 4 && (stem.starts_with("com") || stem.starts_with("lpt")) &&
           stem[3] >= '1' && stem[3] <= '9';
}

}  // namespace

const char* const kFigureFilter =
    "PNG Image (*.png)|*.png|"
    "PNG Image, double resolution (*.png)|*.png|"
    "SVG Drawing (*.svg)|*.svg|"
    "PDF Document (*.pdf)|*.pdf||";

const char* const kAnimatedFigureFilter =
    "PNG Image (*.png)|*.png|"
    "PNG Image, double resolution (*.png)|*.png|"
    "SVG Drawing (*.svg)|*.svg|"
    "PDF Document (*.pdf)|*.pdf|"
    "GIF animation (*.gif)|*.gif||";

FigureType FigureTypeAt(int index) {
    if (index < 0 || index >= static_cast<int>(kTypes.size())) {
        return FigureType::Png;
    }
    return kTypes[static_cast<std::size_t>(index)].type;
}

int FilterIndexOf(FigureType type) {
    for (std::size_t i = 0; i < kTypes.size(); ++i) {
        if (kTypes[i].type == type) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

std::string FigureExtension(FigureType type) {
    return kTypes[static_cast<std::size_t>(FilterIndexOf(type))].extension;
}

std::string SafeFileName(std::string_view caption, FileNameRules rules) {
    std::string name;
    name.reserve(caption.size());
    for (const char c : caption) {
        name.push_back(AllowedIn(static_cast<unsigned char>(c), rules) ? c : '_');
    }
    // The cut comes before the trimming, as it can itself leave a blank or a period at the end.
    name.resize(CharacterBoundary(name, kMaxNameBytes));
    if (rules == FileNameRules::Portable) {
        // Windows drops trailing blanks and periods from a name.
        const std::size_t kept = name.find_last_not_of(". ");
        name.resize(kept == std::string::npos ? 0 : kept + 1);
        if (IsDeviceName(name)) {
            name = "_" + name;
        }
    }
    if (name.empty() || name == "." || name == "..") {
        return "figure";
    }
    return name;
}

FigureTarget ResolveFigurePath(const std::string& path, FigureType selected) {
    const std::size_t nameStart = path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1;
    const std::size_t dot = path.rfind('.');
    if (dot != std::string::npos && dot >= nameStart) {
        const std::string extension = LowerAscii(path.substr(dot));
        // The selected type goes first because two types share ".png": the table alone would turn
        // PngDouble into Png.
        if (extension == FigureExtension(selected)) {
            return {path, selected};
        }
        for (const TypeEntry& entry : kTypes) {
            if (extension == entry.extension) {
                return {path, entry.type};
            }
        }
    }
    // An unknown ending stays part of the name: "plot.v2" saved as Pdf becomes "plot.v2.pdf".
    return {path + FigureExtension(selected), selected};
}

}  // namespace tarvel
