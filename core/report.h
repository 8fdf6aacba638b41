#pragma once
// How the core reports to the user without knowing any window.

#include <functional>
#include <string>

namespace tarvel {

// Shows a notice in a modal box and returns when the user has closed it.
using MessageFunction = std::function<void(const std::string& text)>;

// Ends the process with the given exit code. Tests substitute one that throws.
using ExitFunction = std::function<void(int code)>;

}  // namespace tarvel
