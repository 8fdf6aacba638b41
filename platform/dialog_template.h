#pragma once
// A dialog template as plain data: what a resource script's DIALOGEX says.
// Positions and sizes are in dialog units (a quarter of the font's average
// character width across, an eighth of its height down); the builder turns
// them into widgets.
//
// Style flags carry names of our own (TabStop for WS_TABSTOP, LeftText for
// BS_LEFTTEXT ...), so the macros of a Windows header never meet them. Group,
// Left, AutoHScroll and ModalFrame are kept as data only: Qt has no dialog
// groups, and its line edits and dialog frames always behave that way.

#include <cstdint>
#include <span>
#include <string_view>

namespace tarvel {

enum class ControlKind {
    DEFPUSHBUTTON,  // push button that is the dialog's default button
    PUSHBUTTON,
    LTEXT,         // static text, left-aligned; takes no focus
    EDITTEXT,      // single-line edit box
    AUTOCHECKBOX,  // two-state check box that toggles itself
    ICON,          // static icon; its text names the icon
};

namespace ControlStyle {
enum : std::uint32_t {
    NoStyle = 0,
    TabStop = 1u << 0,      // WS_TABSTOP: reached with Tab
    Group = 1u << 1,        // WS_GROUP: starts a group (kept as data)
    Disabled = 1u << 2,     // WS_DISABLED
    Border = 1u << 3,       // WS_BORDER: edit box with a frame
    LeftText = 1u << 4,     // BS_LEFTTEXT: a check box's text left of its box
    Left = 1u << 5,         // BS_LEFT: text left-aligned in its area
    AutoHScroll = 1u << 6,  // ES_AUTOHSCROLL: the text scrolls past the box's end
    NoPrefix = 1u << 7,     // SS_NOPREFIX: '&' in a static text is shown as is
};
}  // namespace ControlStyle

namespace DialogStyle {
enum : std::uint32_t {
    NoStyle = 0,
    SystemMenu = 1u << 0,    // WS_SYSMENU: system menu and close box
    SizingBorder = 1u << 1,  // WS_THICKFRAME
    MinimizeBox = 1u << 2,   // WS_MINIMIZEBOX
    MaximizeBox = 1u << 3,   // WS_MAXIMIZEBOX
    AppWindow = 1u << 4,     // WS_EX_APPWINDOW: an entry of its own in the taskbar
    ModalFrame = 1u << 5,    // DS_MODALFRAME
};
}  // namespace DialogStyle

struct ControlTemplate {
    int id;
    std::string_view idName;  // "IDC_R": the widget's object name
    ControlKind kind;
    std::string_view text;
    int x;
    int y;
    int width;
    int height;
    std::uint32_t style;  // ControlStyle flags
};

struct DialogTemplate {
    int id;
    std::string_view caption;
    int width;  // client area, dialog units
    int height;
    int pointSize;
    std::string_view fontName;
    std::uint32_t style;                        // DialogStyle flags
    std::span<const ControlTemplate> controls;  // template order = tab order
};

}  // namespace tarvel
