/*
 * Takes the program's name from its executable's path, or a fixed name when Qt gives no path.
 */
#include "application_name.h"

#include <QCoreApplication>

namespace tarvel {

std::string ApplicationNameFromPath(std::string_view path) {
    const auto separator = path.find_last_of("/\\");
    std::string_view name = separator == std::string_view::npos ? path : path.substr(separator + 1);
    const auto period = name.rfind('.');
    // Only the last extension goes: "a.b.exe" becomes "a.b". The position test keeps a leading
    // period from emptying the name.
    if (period != std::string_view::npos && period > 0) {
        name = name.substr(0, period);
    }
    return std::string(name);
}

std::string ApplicationName() {
    if (QCoreApplication::instance() != nullptr) {
        const std::string path = QCoreApplication::applicationFilePath().toStdString();
        if (!path.empty()) {
            return ApplicationNameFromPath(path);
        }
    }
    return "tarvel";
}

}  // namespace tarvel
