#pragma once
// The real data handed to the project beside the repository, used in place.
// A checkout without it skips the tests that need it.

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace tarvel {

inline std::optional<std::string> SharedDataFile(const std::string& relativePath) {
    const char* folder = std::getenv("TARVEL_SHARED_DATA");
    if (folder == nullptr || *folder == '\0') {
        return std::nullopt;
    }
    const std::string path = std::string(folder) + "/" + relativePath;
    if (!std::filesystem::exists(path)) {
        return std::nullopt;
    }
    return path;
}

#define TARVEL_SHARED_DATA_OR_SKIP(variable, relativePath)                        \
    const auto variable##Found = SharedDataFile(relativePath);                    \
    if (!variable##Found) {                                                       \
        GTEST_SKIP() << "no shared data at $TARVEL_SHARED_DATA/" << relativePath; \
    }                                                                             \
    const std::string variable = *variable##Found

}  // namespace tarvel
