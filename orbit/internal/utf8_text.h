#pragma once
// The engine's texts (UTF-8 in a std::string) as the windows' QString.

#include <QString>
#include <string>

namespace tarvel {

inline QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace tarvel
