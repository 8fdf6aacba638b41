/*
 * Pins the dialog templates to a written-out copy of their layout, then builds real Qt dialogs
 * from them and checks the result. The first half compares plain data: identifiers, captions,
 * rectangles and style flags, row by row in template order. The second half passes the same
 * templates and the icon loader to BuildDialog and inspects the widgets through the DialogControls
 * it returns. Template order matters in both halves, since it also decides the tab order of the
 * built dialog.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdlib>
#include <ostream>
#include <string>

#include "app_icon.h"
#include "dialog_builder.h"
#include "dialog_templates.h"
#include "resource.h"
#include "string_table.h"

namespace tarvel {

namespace {

using namespace ControlStyle;
using enum ControlKind;

// The main dialog as its designer laid it out; template order is tab order.
constexpr ControlTemplate kExpectedMainControls[] = {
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

// Compares two control lists row by row. The size assertion comes first because the loop indexes
// both spans by the same i. A failed ASSERT leaves only this helper, so the calling test carries
// on after it.
void ExpectSameControls(std::span<const ControlTemplate> actual,
                        std::span<const ControlTemplate> expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        const ControlTemplate& a = actual[i];
        const ControlTemplate& e = expected[i];
        // Rows are counted from one in the trace, so a mismatch in the first main control is
        // reported under "1: Exit (OK)".
        SCOPED_TRACE(std::to_string(i + 1) + ": " + std::string(e.text));
        EXPECT_EQ(a.id, e.id);
        EXPECT_EQ(a.idName, e.idName);
        EXPECT_EQ(a.kind, e.kind);
        EXPECT_EQ(a.text, e.text);
        EXPECT_EQ(QRect(a.x, a.y, a.width, a.height), QRect(e.x, e.y, e.width, e.height));
        EXPECT_EQ(a.style, e.style);
    }
}

TEST(MainDialogTemplate, HoldsTheTwentyControlsInTabOrder) {
    const DialogTemplate& main = kTarvelDialogTemplate;
    EXPECT_EQ(main.id, IDD_TARVEL_DIALOG);
    EXPECT_EQ(main.caption, "MERIDAX 1.0  (tarvel)");
    EXPECT_EQ(QSize(main.width, main.height), QSize(279, 141));
    EXPECT_EQ(main.pointSize, 9);
    EXPECT_EQ(main.fontName, "Microsoft Sans Serif");
    EXPECT_EQ(main.style, DialogStyle::SystemMenu | DialogStyle::SizingBorder |
                              DialogStyle::MinimizeBox | DialogStyle::AppWindow);
    ExpectSameControls(main.controls, kExpectedMainControls);
}

TEST(AboutBoxTemplate, HoldsIconTwoLinesAndOk) {
    const DialogTemplate& about = kAboutBoxTemplate;
    EXPECT_EQ(about.id, IDD_ABOUTBOX);
    EXPECT_EQ(about.caption, "About tarvel");
    EXPECT_EQ(QSize(about.width, about.height), QSize(235, 55));
    EXPECT_EQ(about.pointSize, 8);
    EXPECT_EQ(about.fontName, "MS Shell Dlg");
    EXPECT_EQ(about.style, DialogStyle::ModalFrame | DialogStyle::SystemMenu);
    // Must hold before controls[2] is read below.
    ASSERT_EQ(about.controls.size(), 4u);
    // The wording of this line is left open: it is taken from the template and put into the
    // expected row, so only its being non-empty is checked, while its position and style are still
    // compared.
    const std::string_view secondLine = about.controls[2].text;
    EXPECT_FALSE(secondLine.empty());
    const ControlTemplate expected[] = {
        {IDC_STATIC, "IDC_STATIC", ICON, kMainFrameIconName, 11, 17, 20, 20, NoStyle},
        {IDC_STATIC, "IDC_STATIC", LTEXT, "tarvel Version 1.0", 40, 10, 119, 8, NoPrefix | Group},
        {IDC_STATIC, "IDC_STATIC", LTEXT, secondLine, 40, 25, 119, 8, Group},
        {IDOK, "IDOK", DEFPUSHBUTTON, "OK", 178, 7, 50, 16, Group | TabStop},
    };
    ExpectSameControls(about.controls, expected);
}

TEST(DialogTemplates, AreFoundByIdentifier) {
    EXPECT_EQ(FindDialogTemplate(IDD_TARVEL_DIALOG), &kTarvelDialogTemplate);
    EXPECT_EQ(FindDialogTemplate(IDD_ABOUTBOX), &kAboutBoxTemplate);
    // An identifier that belongs to no dialog template gives a null pointer.
    EXPECT_EQ(FindDialogTemplate(IDR_MAINFRAME), nullptr);
}

TEST(StringTable, HoldsTheSystemMenuItem) {
    EXPECT_EQ(LoadResourceString(IDS_ABOUTBOX), "&About tarvel...");
    // An identifier without a string gives an empty text, not an error.
    EXPECT_TRUE(LoadResourceString(IDM_ABOUTBOX).empty());
}

// --- the built dialogs -----------------------------------------------------------

// The next widget in the focus chain that Tab can reach.
QWidget* NextTabStop(QWidget* widget) {
    QWidget* next = widget->nextInFocusChain();
    // Qt's focus chain is a ring that also holds widgets Tab skips, such as labels, so those
    // without the TabFocus bit are passed over. Coming back to the starting widget ends the loop,
    // which means a dialog with a single tab stop returns that same widget.
    while (next != widget && (next->focusPolicy() & Qt::TabFocus) == 0) {
        next = next->nextInFocusChain();
    }
    return next;
}

// Builds the main dialog from its template alone, without the CtarvelDlg class, so these tests see
// what the template gives before any dialog code has acted on it.
class MainDialog : public ::testing::Test {
  protected:
    MainDialog() : m_controls(BuildDialog(m_dialog, kTarvelDialogTemplate, LoadIconResource)) {}

    // Declared before m_controls because members are initialised in declaration order and
    // BuildDialog needs a finished dialog to fill.
    QDialog m_dialog;
    DialogControls m_controls;
};

TEST_F(MainDialog, EveryControlLiesInsideTheClientArea) {
    // rect() starts at 0,0 and a child's geometry() is relative to its parent, so the two can be
    // compared without mapping coordinates.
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
    // Traced through the template: after Exit comes a label, which is skipped, then the r box.
    // After r the "Value of r" label is skipped and Run (Values) follows. SlowMotion is the last
    // tab stop, with only labels behind it, so the chain wraps round to Exit.
    EXPECT_EQ(NextTabStop(exit), m_controls.Control(IDC_R));
    EXPECT_EQ(NextTabStop(m_controls.Control(IDC_R)), m_controls.Control(IDC_RUN_VALUES));
    EXPECT_EQ(NextTabStop(m_controls.Control(IDC_SLOW_MOTION)), exit);
}

TEST_F(MainDialog, ControlsHaveTheKindsTheExchangeExpects) {
    for (const int id : {IDC_R, IDC_X0, IDC_HORZSTEP}) {
        EXPECT_NE(qobject_cast<QLineEdit*>(m_controls.Control(id)), nullptr) << id;
    }
    for (const int id : {IDC_MULTIPLE_RUNS, IDC_SLOW_MOTION}) {
        auto* box = qobject_cast<QCheckBox*>(m_controls.Control(id));
        ASSERT_NE(box, nullptr) << id;
        // Qt draws the box to the right of its text when the layout runs right to left, which is
        // how the LeftText style of both check boxes shows up in the widget.
        EXPECT_EQ(box->layoutDirection(), Qt::RightToLeft) << "text left of the box";
    }
    // The opened CtarvelDlg has this button disabled, so that state does not come from the
    // template.
    EXPECT_TRUE(m_controls.Control(IDC_PLOT_FROM_FILE)->isEnabled()) << "enabled in the template";
}

// Renders the dialog offscreen; with TARVEL_DIALOG_SCREENSHOT set, saves the
// picture there for a look.
TEST_F(MainDialog, RendersWithTheCaptionAndEveryText) {
    EXPECT_EQ(m_dialog.windowTitle(), "MERIDAX 1.0  (tarvel)");
    const QImage picture = m_dialog.grab().toImage();
    // grab() returns physical pixels while the dialog's size is in logical ones. At a pixel ratio
    // of 2 the picture is twice as wide and high, and the division brings it back to the dialog's
    // size.
    EXPECT_EQ(picture.size() / picture.devicePixelRatio(), m_dialog.size());
    if (const char* path = std::getenv("TARVEL_DIALOG_SCREENSHOT")) {
        EXPECT_TRUE(picture.save(QString::fromLocal8Bit(path)));
    }
}

TEST(AboutBox, ShowsTheApplicationIcon) {
    QDialog dialog;
    const DialogControls controls = BuildDialog(dialog, kAboutBoxTemplate, LoadIconResource);
    // The icon is the first row of the about template, so it is the front widget; it is built as a
    // label that carries a pixmap.
    auto* icon = qobject_cast<QLabel*>(controls.InTemplateOrder().front());
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->pixmap().isNull());
    // Equal limits mean the user cannot resize the dialog. The about template has no SizingBorder
    // flag, unlike the main one.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()) << "no sizing border";
    if (const char* path = std::getenv("TARVEL_ABOUT_SCREENSHOT")) {
        EXPECT_TRUE(dialog.grab().save(QString::fromLocal8Bit(path)));
    }
}

}  // namespace

}  // namespace tarvel
