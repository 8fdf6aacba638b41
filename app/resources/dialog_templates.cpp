/*
 * Holds the two dialogs as constant tables, so that building one is a matter of reading data. Each
 * template refers to its own control array, and the dialog classes later reach the built controls
 * by the ids in these entries. An id changed here must therefore change in the handlers and the
 * data exchange too.
 */
#include "dialog_templates.h"

#include "resource.h"

namespace tarvel {

namespace {

using namespace ControlStyle;
using enum ControlKind;

// Static texts take the resource compiler's LTEXT default: a group start.
constexpr ControlTemplate kTarvelControls[] = {
    {IDOK, "IDOK", DEFPUSHBUTTON, "Exit (OK)", 220, 118, 50, 16, TabStop},
    {IDC_STATIC, "IDC_STATIC", LTEXT, "x(n+1) = r*x(n)*(1-x(n))", 155, 28, 78, 9, Group},
    {IDC_R, "IDC_R", EDITTEXT, "", 53, 43, 40, 14, Border | TabStop | AutoHScroll},
    {IDC_STATIC, "IDC_STATIC", LTEXT, "Value of r", 16, 43, 35, 8, Group},
    {IDC_RUN_VALUES, "IDC_RUN_VALUES", PUSHBUTTON, "Run (Values)", 7, 91, 54, 17, TabStop},
    {IDC_STATIC, "IDC_STATIC", LTEXT, "x(0)", 114, 43, 15, 11, Group},
    {IDC_X0, "IDC_X0", EDITTEXT, "", 139, 43, 39, 14, Border | TabStop | AutoHScroll},
    {IDC_RUN_WAVE, "IDC_RUN_WAVE", PUSHBUTTON, "Run (Wave Plot)", 68, 91, 65, 17, TabStop},
    {IDC_STATIC, "IDC_STATIC", LTEXT, "0<r<5", 15, 53, 38, 12, Group},
    {IDC_MULTIPLE_RUNS, "IDC_MULTIPLE_RUNS", AUTOCHECKBOX, "Multiple runs", 37, 73, 49, 10,
     TabStop | LeftText | Left},
    {IDC_HELP_BUTTON, "IDC_HELP_BUTTON", PUSHBUTTON, "Help", 227, 91, 43, 17, TabStop},
    {IDC_PLOT_FROM_FILE, "IDC_PLOT_FROM_FILE", PUSHBUTTON, "Plot from File", 7, 119, 65, 15,
     TabStop},
    {IDC_STATIC, "IDC_STATIC", LTEXT, "HorzStep", 205, 43, 33, 13, Group},
    {IDC_HORZSTEP, "IDC_HORZSTEP", EDITTEXT, "", 242, 43, 20, 14, Border | TabStop | AutoHScroll},
    {IDC_RUN_PLANE, "IDC_RUN_PLANE", PUSHBUTTON, "Run (Plane Plot)", 144, 91, 60, 17, TabStop},
    {IDC_STATIC, "IDC_STATIC", LTEXT, "No Multiple runs here", 137, 66, 73, 8, Group},
    {IDC_STATIC, "IDC_STATIC", LTEXT, "INVESTIGATING CHAOS THROUGH:", 29, 20, 117, 8, Group},
    {IDC_SLOW_MOTION, "IDC_SLOW_MOTION", AUTOCHECKBOX, "SlowMotion", 149, 81, 47, 10,
     TabStop | LeftText},
    {IDC_STATIC, "IDC_STATIC", LTEXT, "xnew = r*x*(1-x)   OR", 155, 20, 66, 8, Group},
    {IDC_STATIC, "IDC_STATIC", LTEXT, "0<x<1", 111, 51, 20, 8, Group},
};

// The ICON entry carries a name where the others carry a caption; LoadIconResource compares it
// with the same constant and gives an empty icon for a different one. CAboutDlg finds its button
// through IDOK and connects it to accept.
constexpr ControlTemplate kAboutBoxControls[] = {
    {IDC_STATIC, "IDC_STATIC", ICON, kMainFrameIconName, 11, 17, 20, 20, NoStyle},
    {IDC_STATIC, "IDC_STATIC", LTEXT, "tarvel Version 1.0", 40, 10, 119, 8, NoPrefix | Group},
    {IDC_STATIC, "IDC_STATIC", LTEXT, "Watching chaos in the logistic map", 40, 25, 119, 8, Group},
    {IDOK, "IDOK", DEFPUSHBUTTON, "OK", 178, 7, 50, 16, Group | TabStop},
};

}  // namespace

// A const object at namespace scope is private to its source file unless declared extern first, so
// the header's declaration is what lets the dialogs link to it. constinit guarantees that it is
// ready before any code runs.
constinit const DialogTemplate kTarvelDialogTemplate{
    IDD_TARVEL_DIALOG,
    "MERIDAX 1.0  (tarvel)",
    279,
    141,
    9,
    "Microsoft Sans Serif",
    DialogStyle::SystemMenu | DialogStyle::SizingBorder | DialogStyle::MinimizeBox |
        DialogStyle::AppWindow,
    kTarvelControls,
};

constinit const DialogTemplate kAboutBoxTemplate{
    IDD_ABOUTBOX,
    "About tarvel",
    235,
    55,
    8,
    "MS Shell Dlg",
    DialogStyle::ModalFrame | DialogStyle::SystemMenu,
    kAboutBoxControls,
};

// Only templates in this list can be found, so a new one must be added to it. Id 100 passes over
// the main dialog (102) and returns the About box; 101, a string's id, gives null. The result
// points to static data and must not be deleted.
const DialogTemplate* FindDialogTemplate(int id) {
    for (const DialogTemplate* dialogTemplate : {&kTarvelDialogTemplate, &kAboutBoxTemplate}) {
        if (dialogTemplate->id == id) {
            return dialogTemplate;
        }
    }
    return nullptr;
}

}  // namespace tarvel
