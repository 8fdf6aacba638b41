#pragma once
// The application icon IDR_MAINFRAME, from the program's Qt resource.

#include <QIcon>
#include <string_view>

namespace tarvel {

// Every size of the icon (16 to 256 pixels); Qt picks the one it needs.
QIcon ApplicationIcon();

// The icon a dialog template's ICON control names; empty for an unknown name.
QIcon LoadIconResource(std::string_view name);

}  // namespace tarvel
