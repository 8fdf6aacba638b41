#pragma once
// The application's name: the executable's file name without its extension
// ("tarvel" for ".../tarvel" and for "tarvel.exe"). Every message box shows it
// as its caption, so renaming the executable renames the captions.

#include <string>
#include <string_view>

namespace tarvel {

// The name for an executable's path. Both '/' and '\' separate folders; the
// extension is everything from the last period of the file name, unless that
// period starts the name (".tarvel" stays ".tarvel").
std::string ApplicationNameFromPath(std::string_view path);

// The name of the running executable; "tarvel" while Qt does not know its path
// (no application object yet).
std::string ApplicationName();

}  // namespace tarvel
