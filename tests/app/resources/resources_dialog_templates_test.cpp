/*
 * Checks the dialogs twice: as template data, and as the widgets that BuildDialog makes from it.
 * For the data, each control is turned into one line of text and the lines are compared, in order,
 * with a list written out by hand, so a changed position, style or text shows up as a readable
 * difference. For the widgets, controls are fetched by identifier or in template order and checked
 * for type, place, tab order and whether their text fits. Lookups of templates and strings by
 * identifier are covered in between.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app_icon.h"
#include "dialog_builder.h"
#include "dialog_templates.h"
#include "dialog_text_fit.h"
#include "resource.h"
#include "string_table.h"

namespace tarvel {

namespace {

// A control as one line in the words of a resource script, so the expected
// templates below are written out as the dialog's designer lists them:
// `IDC_R=1000 EDITTEXT "" 53,43 40x14 ES_AUTOHSCROLL WS_BORDER WS_TABSTOP`,
// position and size in dialog units, the styles in alphabetical order.
std::string ControlLine(const ControlTemplate& control) {
    // The flags are printed in the order of this table, so a new entry has to go in its
    // alphabetical place or the expected lines no longer match.
    static constexpr std::pair<std::uint32_t, const char*> kStyleNames[] = {
        {ControlStyle::Left, "BS_LEFT"},
        {ControlStyle::LeftText, "BS_LEFTTEXT"},
        {ControlStyle::AutoHScroll, "ES_AUTOHSCROLL"},
        {ControlStyle::NoPrefix, "SS_NOPREFIX"},
        {ControlStyle::Border, "WS_BORDER"},
        {ControlStyle::Disabled, "WS_DISABLED"},
        {ControlStyle::Group, "WS_GROUP"},
        {ControlStyle::TabStop, "WS_TABSTOP"},
    };
    // Stays "?" for a kind that the switch does not know, which then fails the comparison instead
    // of passing as some other kind.
    const char* kind = "?";
    switch (control.kind) {
        case ControlKind::DEFPUSHBUTTON:
            kind = "DEFPUSHBUTTON";
            break;
        case ControlKind::PUSHBUTTON:
            kind = "PUSHBUTTON";
            break;
        case ControlKind::LTEXT:
            kind = "LTEXT";
            break;
        case ControlKind::EDITTEXT:
            kind = "EDITTEXT";
            break;
        case ControlKind::AUTOCHECKBOX:
            kind = "AUTOCHECKBOX";
            break;
        case ControlKind::ICON:
            kind = "ICON";
            break;
    }
    std::ostringstream line;
    line << control.idName << '=' << control.id << ' ' << kind << " \"" << control.text << "\" "
         << control.x << ',' << control.y << ' ' << control.width << 'x' << control.height;
    // Starts with all the style bits and loses each one that gets a name. What is left over is
    // printed as a hexadecimal number, so a style missing from the table cannot go unnoticed.
    std::uint32_t unnamed = control.style;
    for (const auto& [flag, name] : kStyleNames) {
        if ((control.style & flag) != 0) {
            line << ' ' << name;
            unnamed &= ~flag;
        }
    }
    if (unnamed != 0) {
        // std::hex stays in force for the stream, so this has to come after the decimal
        // identifier, position and size.
        line << " 0x" << std::hex << unnamed;
    }
    return line.str();
}

// Keeps the order of the template, which ElementsAre then checks along with the number of
// controls.
std::vector<std::string> ControlLines(std::span<const ControlTemplate> controls) {
    std::vector<std::string> lines;
    for (const ControlTemplate& control : controls) {
        lines.push_back(ControlLine(control));
    }
    return lines;
}

TEST(MainDialogTemplate, HoldsTheTwentyControlsInTabOrder) {
    const DialogTemplate& main = kTarvelDialogTemplate;
    EXPECT_EQ(main.id, 102);
    EXPECT_EQ(main.caption, "MERIDAX 1.0  (tarvel)");
    EXPECT_EQ(QSize(main.width, main.height), QSize(279, 141));
    EXPECT_EQ(main.pointSize, 9);
    EXPECT_EQ(main.fontName, "Microsoft Sans Serif");
    // Compares the whole style value, so a flag too many fails just as a missing one does.
    EXPECT_EQ(main.style, DialogStyle::SystemMenu | DialogStyle::SizingBorder |
                              DialogStyle::MinimizeBox | DialogStyle::AppWindow);
    // Every static text is a group start, as the resource compiler makes an
    // LTEXT.
    EXPECT_THAT(
        ControlLines(main.controls),
        ::testing::ElementsAre(
            "IDOK=1 DEFPUSHBUTTON \"Exit (OK)\" 220,118 50x16 WS_TABSTOP",
            "IDC_STATIC=-1 LTEXT \"x(n+1) = r*x(n)*(1-x(n))\" 155,28 78x9 WS_GROUP",
            "IDC_R=1000 EDITTEXT \"\" 53,43 40x14 ES_AUTOHSCROLL WS_BORDER WS_TABSTOP",
            "IDC_STATIC=-1 LTEXT \"Value of r\" 16,43 35x8 WS_GROUP",
            "IDC_RUN_VALUES=1001 PUSHBUTTON \"Run (Values)\" 7,91 54x17 WS_TABSTOP",
            "IDC_STATIC=-1 LTEXT \"x(0)\" 114,43 15x11 WS_GROUP",
            "IDC_X0=1002 EDITTEXT \"\" 139,43 39x14 ES_AUTOHSCROLL WS_BORDER WS_TABSTOP",
            "IDC_RUN_WAVE=1003 PUSHBUTTON \"Run (Wave Plot)\" 68,91 65x17 WS_TABSTOP",
            "IDC_STATIC=-1 LTEXT \"0<r<5\" 15,53 38x12 WS_GROUP",
            "IDC_MULTIPLE_RUNS=1004 AUTOCHECKBOX \"Multiple runs\" 37,73 49x10 BS_LEFT BS_LEFTTEXT "
            "WS_TABSTOP",
            "IDC_HELP_BUTTON=1005 PUSHBUTTON \"Help\" 227,91 43x17 WS_TABSTOP",
            "IDC_PLOT_FROM_FILE=1006 PUSHBUTTON \"Plot from File\" 7,119 65x15 WS_TABSTOP",
            "IDC_STATIC=-1 LTEXT \"HorzStep\" 205,43 33x13 WS_GROUP",
            "IDC_HORZSTEP=1007 EDITTEXT \"\" 242,43 20x14 ES_AUTOHSCROLL WS_BORDER WS_TABSTOP",
            "IDC_RUN_PLANE=1008 PUSHBUTTON \"Run (Plane Plot)\" 144,91 60x17 WS_TABSTOP",
            "IDC_STATIC=-1 LTEXT \"No Multiple runs here\" 137,66 73x8 WS_GROUP",
            "IDC_STATIC=-1 LTEXT \"INVESTIGATING CHAOS THROUGH:\" 29,20 117x8 WS_GROUP",
            "IDC_SLOW_MOTION=1009 AUTOCHECKBOX \"SlowMotion\" 149,81 47x10 BS_LEFTTEXT WS_TABSTOP",
            "IDC_STATIC=-1 LTEXT \"xnew = r*x*(1-x)   OR\" 155,20 66x8 WS_GROUP",
            "IDC_STATIC=-1 LTEXT \"0<x<1\" 111,51 20x8 WS_GROUP"));
}

TEST(AboutBoxTemplate, HoldsIconTwoLinesAndOk) {
    const DialogTemplate& about = kAboutBoxTemplate;
    EXPECT_EQ(about.id, 100);
    EXPECT_EQ(about.caption, "About tarvel");
    EXPECT_EQ(QSize(about.width, about.height), QSize(235, 55));
    EXPECT_EQ(about.pointSize, 8);
    EXPECT_EQ(about.fontName, "MS Shell Dlg");
    EXPECT_EQ(about.style, DialogStyle::ModalFrame | DialogStyle::SystemMenu);
    EXPECT_THAT(
        ControlLines(about.controls),
        ::testing::ElementsAre(
            "IDC_STATIC=-1 ICON \"IDR_MAINFRAME\" 11,17 20x20",
            "IDC_STATIC=-1 LTEXT \"tarvel Version 1.0\" 40,10 119x8 SS_NOPREFIX WS_GROUP",
            "IDC_STATIC=-1 LTEXT \"Watching chaos in the logistic map\" 40,25 119x8 WS_GROUP",
            "IDOK=1 DEFPUSHBUTTON \"OK\" 178,7 50x16 WS_GROUP WS_TABSTOP"));
}

TEST(DialogTemplates, AreFoundByIdentifier) {
    EXPECT_EQ(FindDialogTemplate(IDD_TARVEL_DIALOG), &kTarvelDialogTemplate);
    EXPECT_EQ(FindDialogTemplate(IDD_ABOUTBOX), &kAboutBoxTemplate);
    // This identifier belongs to the icon named in the about box, so a resource that is no dialog
    // must give a null pointer.
    EXPECT_EQ(FindDialogTemplate(IDR_MAINFRAME), nullptr);
}

TEST(StringTable, HoldsTheSystemMenuItem) {
    EXPECT_EQ(LoadResourceString(IDS_ABOUTBOX), "&About tarvel...");
    // The menu command has an identifier but no string under it; the lookup then gives an empty
    // text.
    EXPECT_TRUE(LoadResourceString(IDM_ABOUTBOX).empty());
}

// --- the built dialogs -----------------------------------------------------------

// The next widget in the focus chain that Tab can reach.
QWidget* NextTabStop(QWidget* widget) {
    // The focus chain is a ring. The loop therefore also stops when it is back at the start, and
    // if nothing else takes Tab the result is the widget passed in.
    QWidget* next = widget->nextInFocusChain();
    while (next != widget && (next->focusPolicy() & Qt::TabFocus) == 0) {
        next = next->nextInFocusChain();
    }
    return next;
}

class MainDialog : public ::testing::Test {
  protected:
    MainDialog() : m_controls(BuildDialog(m_dialog, kTarvelDialogTemplate, LoadIconResource)) {}

    QDialog m_dialog;
    // Must stay below m_dialog: members are built in the order of their declaration, and
    // BuildDialog fills the dialog while this one is being initialised.
    DialogControls m_controls;
};

TEST_F(MainDialog, EveryControlLiesInsideTheClientArea) {
    // geometry() is given in the parent's coordinates and rect() starts at 0,0, so the two compare
    // directly for controls placed straight on the dialog.
    const QRect client = m_dialog.rect();
    for (QWidget* control : m_controls.InTemplateOrder()) {
        SCOPED_TRACE(control->objectName().toStdString());
        EXPECT_TRUE(client.contains(control->geometry())) << control->geometry().x();
    }
}

TEST_F(MainDialog, ExitIsTheDefaultButtonAndFirstInTabOrder) {
    auto* exit = qobject_cast<QPushButton*>(m_controls.Control(IDOK));
    ASSERT_NE(exit, nullptr);
    EXPECT_TRUE(exit->isDefault());
    EXPECT_EQ(exit->text(), "Exit (OK)");
    // In the template a static text stands between these two; it does not take Tab, so the walk
    // passes over it.
    EXPECT_EQ(NextTabStop(exit), m_controls.Control(IDC_R));
    EXPECT_EQ(NextTabStop(m_controls.Control(IDC_R)), m_controls.Control(IDC_RUN_VALUES));
    // Only static texts follow the slow motion box, so the chain wraps round to the first control.
    EXPECT_EQ(NextTabStop(m_controls.Control(IDC_SLOW_MOTION)), exit);
}

TEST_F(MainDialog, ControlsHaveTheKindsTheExchangeExpects) {
    for (const int id : {IDC_R, IDC_X0, IDC_HORZSTEP}) {
        EXPECT_NE(qobject_cast<QLineEdit*>(m_controls.Control(id)), nullptr) << id;
    }
    for (const int id : {IDC_MULTIPLE_RUNS, IDC_SLOW_MOTION}) {
        auto* box = qobject_cast<QCheckBox*>(m_controls.Control(id));
        ASSERT_NE(box, nullptr) << id;
        // Right-to-left layout is how a Qt check box puts its text on the left, which the
        // BS_LEFTTEXT style of both boxes asks for.
        EXPECT_EQ(box->layoutDirection(), Qt::RightToLeft) << "text left of the box";
    }
    EXPECT_TRUE(m_controls.Control(IDC_PLOT_FROM_FILE)->isEnabled()) << "enabled in the template";
}

// Renders the dialog offscreen; with TARVEL_DIALOG_SCREENSHOT set, saves the
// picture there for a look.
TEST_F(MainDialog, RendersWithTheCaptionAndEveryText) {
    EXPECT_EQ(m_dialog.windowTitle(), "MERIDAX 1.0  (tarvel)");
    const QImage picture = m_dialog.grab().toImage();
    // The grabbed picture is in device pixels and the dialog's size in logical ones, so the ratio
    // is divided out: at 2, the picture is twice as wide and high.
    EXPECT_EQ(picture.size() / picture.devicePixelRatio(), m_dialog.size());
    if (const char* path = std::getenv("TARVEL_DIALOG_SCREENSHOT")) {
        EXPECT_TRUE(picture.save(QString::fromLocal8Bit(path)));
    }
}

TEST(AboutBox, ShowsTheApplicationIcon) {
    QDialog dialog;
    const DialogControls controls = BuildDialog(dialog, kAboutBoxTemplate, LoadIconResource);
    // The icon is the first control in the about template, so it is taken by position; its
    // IDC_STATIC is shared with the two texts and could not single it out.
    auto* icon = qobject_cast<QLabel*>(controls.InTemplateOrder().front());
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->pixmap().isNull());
    // Equal limits mean that the size is fixed. The about template has a modal frame and no
    // SizingBorder flag, unlike the main dialog.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()) << "no sizing border";
    if (const char* path = std::getenv("TARVEL_ABOUT_SCREENSHOT")) {
        EXPECT_TRUE(dialog.grab().save(QString::fromLocal8Bit(path)));
    }
}

// Whichever font the machine offers, every text of the main dialog is shown
// whole: in the template's widths (a font of Arial's widths), and in a
// stand-in of other widths, which the builder makes smaller where needed.
TEST(MainDialogTexts, StayWholeInTheDialogFontAndInAStandIn) {
    const DialogTemplate original = kTarvelDialogTemplate;
    DialogTemplate standIn = original;
    // A family name that no machine should have, so Qt has to pick a substitute with widths of its
    // own. The change is made to a copy and leaves the shared template as it is.
    standIn.fontName = "No Such Family 9f3c";
    // The cast gives both pointers the same const type, without which the element type of the
    // braced list could not be deduced.
    for (const DialogTemplate* dialogTemplate :
         {&original, static_cast<const DialogTemplate*>(&standIn)}) {
        SCOPED_TRACE(std::string(dialogTemplate->fontName));
        QDialog dialog;
        // No icon loader is passed, as the main template has no icon control.
        const DialogControls controls = BuildDialog(dialog, *dialogTemplate);
        for (QWidget* control : controls.InTemplateOrder()) {
            EXPECT_TRUE(TextFitsControl(*control))
                << control->objectName().toStdString() << " "
                << control->property("text").toString().toStdString();
        }
    }
}

}  // namespace

}  // namespace tarvel
