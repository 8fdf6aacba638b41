#pragma once
// The program's dialog templates: the main dialog and the About box.

#include "dialog_template.h"

namespace tarvel {

// The name by which the About box's ICON control asks for the application
// icon.
inline constexpr std::string_view kMainFrameIconName = "IDR_MAINFRAME";

extern const DialogTemplate kTarvelDialogTemplate;  // IDD_TARVEL_DIALOG
extern const DialogTemplate kAboutBoxTemplate;      // IDD_ABOUTBOX

// The template `id`; null when there is none.
const DialogTemplate* FindDialogTemplate(int id);

}  // namespace tarvel
