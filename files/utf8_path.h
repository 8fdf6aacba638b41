#pragma once
// File names reach this layer as UTF-8 text; the file system takes its own
// native form (bytes on POSIX, UTF-16 on Windows).

#include <filesystem>
#include <string>

namespace tarvel {

inline std::filesystem::path PathFromUtf8(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

}  // namespace tarvel
