/*
 * Checks how a dialog template becomes a Qt dialog: the font is chosen, its base units turn dialog
 * units into pixels, and each control becomes a child widget. The arithmetic and the font choice
 * are tested on their own first. The BuiltDialog fixture then builds one template afresh for each
 * of its tests, which reach the widgets through DialogControls, by id or in template order.
 * Expected positions are computed from the font the dialog really got, so they do not depend on
 * the fonts of one machine. The last tests cover a fixed-size box, a missing icon loader, centring
 * and deleted controls.
 */
#include "dialog_builder.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "row_name.h"

namespace tarvel {

namespace {

// --- dialog units ------------------------------------------------------------

struct UnitRow {
    const char* name;
    int value;
    int base;
    // The rows use 4 for horizontal values and 8 for vertical ones: a base unit is four dialog
    // units wide and eight high.
    int divisor;
    // value * base / divisor, rounded: 118 * 13 / 8 = 191.75 becomes 192.
    int pixels;
};

class ScaleDialogUnitTest : public ::testing::TestWithParam<UnitRow> {};

TEST_P(ScaleDialogUnitTest, RoundsToTheNearestPixel) {
    const UnitRow& row = GetParam();
    EXPECT_EQ(ScaleDialogUnit(row.value, row.base, row.divisor), row.pixels);
}

// The rows fix the corners of the rounding. -1 * 6 / 4 = -1.5 must give -2, where adding a half
// and rounding down would give -1. The last product, 4e18, does not fit an int, so it must be
// formed in a wider type before it is clamped.
INSTANTIATE_TEST_SUITE_P(
    DialogUnits, ScaleDialogUnitTest,
    ::testing::Values(UnitRow{"x 220 at base 6: 330", 220, 6, 4, 330},
                      UnitRow{"y 118 at base 13: 191.75 rounds up", 118, 13, 8, 192},
                      UnitRow{"y 9 at base 13: 14.625 rounds up", 9, 13, 8, 15},
                      UnitRow{"x 1 at base 6: a half rounds away from zero", 1, 6, 4, 2},
                      UnitRow{"x -1 at base 6: a half rounds away from zero", -1, 6, 4, -2},
                      UnitRow{"y 3 at base 13: 4.875", 3, 13, 8, 5},
                      UnitRow{"y 5 at base 13: 8.125 rounds down", 5, 13, 8, 8},
                      UnitRow{"zero divisor gives 0", 5, 13, 0, 0},
                      UnitRow{"huge value saturates", 2000000000, 2000000000, 1, INT_MAX}),
    [](const ::testing::TestParamInfo<UnitRow>& param) {
        // The row names contain colons, blanks and periods, which a test name may not, so the
        // index stands in for them.
        return "row" + std::to_string(param.index);
    });

// The first argument is the width of the 52 letters A to Z and a to z together: 312 / 52 = 6,
// while 338 / 52 = 6.5 is the first width that rounds up to 7. The height passes through
// unchanged.
TEST(DialogUnits, BaseXIsTheRoundedAverageOfTheAlphabet) {
    EXPECT_EQ(BaseUnitsFromMetrics(312, 13), (DialogBaseUnits{6, 13}));  // 6.0
    EXPECT_EQ(BaseUnitsFromMetrics(337, 15), (DialogBaseUnits{6, 15}));  // 6.48
    EXPECT_EQ(BaseUnitsFromMetrics(338, 15), (DialogBaseUnits{7, 15}));  // 6.5
}

TEST(DialogUnits, ConvertsEachValueOnItsOwn) {
    // The width is not right minus left: 1 + 1 du at base 6 are 2 + 2 pixels,
    // though 2 du are 3.
    EXPECT_EQ(DialogUnitsToPixels(QRect(1, 1, 1, 1), {6, 13}), QRect(2, 2, 2, 2));
    // Worked through: 7 * 6 / 4 = 10.5 gives 11, 91 * 13 / 8 = 147.875 gives 148, 54 * 6 / 4 = 81,
    // and 17 * 13 / 8 = 27.625 gives 28.
    EXPECT_EQ(DialogUnitsToPixels(QRect(7, 91, 54, 17), {6, 13}), QRect(11, 148, 81, 28));
    EXPECT_EQ(DialogUnitsToPixels(QRect(220, 118, 50, 16), {6, 13}), QRect(330, 192, 75, 26));
}

TEST(DialogFont, KeepsAnInstalledFamily) {
    // QFontInfo names the family that is really used, since the system font's own name may be an
    // alias that resolves to another one.
    const QString family =
        QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family();
    const std::string name = family.toStdString();
    const DialogTemplate dialogTemplate{1, "", 10, 10, 9, name, DialogStyle::NoStyle, {}};
    const QFont font = DialogFont(dialogTemplate);
    EXPECT_EQ(QFontInfo(font).family(), family);
    EXPECT_EQ(font.pointSize(), 9);
}

TEST(DialogFont, ReplacesAMissingFamilyWithTheSystemFontAtTheSameSize) {
    const DialogTemplate dialogTemplate{
        1, "", 10, 10, 8, "No Such Family 9f3c", DialogStyle::NoStyle, {}};
    const QFont font = DialogFont(dialogTemplate);
    EXPECT_EQ(font.family(), QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    EXPECT_EQ(font.pointSize(), 8);
    // The replacement takes over the family and the template's size, but no slant.
    EXPECT_FALSE(font.italic());
}

// The templates' dialog fonts, where they are missing, are replaced by an
// installed family of Arial's character widths (so the texts still fit their
// controls), else by the system font; both names get the same font.
TEST(DialogFont, MissingDialogFontsShareAFamilyOfArialsWidths) {
    const QString system = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    const QStringList arialWidths{"Arial",       "Liberation Sans", "Arimo", "Microsoft Sans Serif",
                                  "Nimbus Sans", "Helvetica"};
    // The expected result depends on the machine, so the test first finds out whether a family of
    // these widths is installed.
    bool arialWidthsInstalled = false;
    for (const QString& family : arialWidths) {
        arialWidthsInstalled = arialWidthsInstalled || QFontDatabase::hasFamily(family);
    }
    QStringList replacements;
    for (const char* name : {"Microsoft Sans Serif", "MS Shell Dlg"}) {
        SCOPED_TRACE(name);
        const DialogTemplate dialogTemplate{1, "", 10, 10, 9, name, DialogStyle::NoStyle, {}};
        const QFont font = DialogFont(dialogTemplate);
        EXPECT_EQ(font.pointSize(), 9);
        if (QFontDatabase::hasFamily(name)) {
            // Skipping here also keeps installed names out of `replacements`, where they would
            // count as a second family.
            continue;  // kept, as any installed family
        }
        if (arialWidthsInstalled) {
            EXPECT_TRUE(arialWidths.contains(font.family())) << font.family().toStdString();
            // Being in the list is not enough: a listed family that is not installed would be
            // substituted again by Qt, with unknown widths.
            EXPECT_TRUE(QFontDatabase::hasFamily(font.family()));
        } else {
            EXPECT_EQ(font.family(), system);
        }
        replacements << font.family();
    }
    replacements.removeDuplicates();
    // None when both names are installed, otherwise one family for whichever names are missing.
    EXPECT_LE(replacements.size(), 1) << replacements.join(", ").toStdString();
}

// --- building ----------------------------------------------------------------

using namespace ControlStyle;
using enum ControlKind;

// The order matters to the tests, which address widgets by position: 1 and 3 are the labels, 2 the
// edit box, 4 the Run button and the last one the icon. kBoxLike takes the first two entries. A
// row inserted in between shifts all of these.
constexpr ControlTemplate kControls[] = {
    {1, "IDOK", DEFPUSHBUTTON, "&Exit", 100, 80, 50, 14, TabStop},
    {-1, "IDC_STATIC", LTEXT, "Fish && &Chips", 5, 5, 60, 8, Group},
    {10, "IDC_EDIT", EDITTEXT, "", 70, 5, 40, 14, Border | TabStop | AutoHScroll},
    {-1, "IDC_STATIC", LTEXT, "A&&B", 5, 20, 60, 8, NoPrefix | Group},
    {11, "IDC_PUSH", PUSHBUTTON, "Run", 5, 80, 50, 14, TabStop},
    {12, "IDC_LEFTBOX", AUTOCHECKBOX, "Left text", 5, 40, 60, 10, TabStop | LeftText | Left},
    {13, "IDC_BOX", AUTOCHECKBOX, "Plain", 5, 55, 60, 10, TabStop},
    {14, "IDC_OFF", PUSHBUTTON, "Off", 60, 80, 30, 14, TabStop | Disabled},
    {15, "IDC_NOTAB", PUSHBUTTON, "No tab", 60, 60, 30, 14, NoStyle},
    {-1, "IDC_STATIC", ICON, "picture", 120, 5, 20, 20, NoStyle},
};

// There is no maximise box among the styles, and the title has two blanks in a row that must reach
// the window unchanged.
constexpr DialogTemplate kMainLike{7,
                                   "Main  window",
                                   160,
                                   100,
                                   9,
                                   "Microsoft Sans Serif",
                                   DialogStyle::SystemMenu | DialogStyle::SizingBorder |
                                       DialogStyle::MinimizeBox | DialogStyle::AppWindow,
                                   kControls};

constexpr DialogTemplate kBoxLike{8,
                                  "Box",
                                  120,
                                  40,
                                  8,
                                  "MS Shell Dlg",
                                  DialogStyle::ModalFrame | DialogStyle::SystemMenu,
                                  std::span<const ControlTemplate>(kControls, 2)};

class BuiltDialog : public ::testing::Test {
  protected:
    void SetUp() override {
        m_controls = BuildDialog(m_dialog, kMainLike, [this](std::string_view name) {
            // Keeps the names asked for, so a test can check that the loader ran once, with the
            // text of the icon control.
            m_iconNames.emplace_back(name);
            // Larger than the usual large icon size, because QIcon shrinks a pixmap but does not
            // enlarge it; a small one would come out below the size the icon test expects.
            QPixmap pixmap(64, 64);
            pixmap.fill(Qt::red);
            return QIcon(pixmap);
        });
    }
    // Gives null when the id is unknown or belongs to another kind of widget, so T has to match
    // the control's kind in the template.
    template <class T>
    T* Get(int id) {
        return qobject_cast<T*>(m_controls.Control(id));
    }

    QDialog m_dialog;
    DialogControls m_controls;
    std::vector<std::string> m_iconNames;
};

TEST_F(BuiltDialog, MakesOneWidgetOfTheRightKindPerControlInTemplateOrder) {
    const std::vector<QWidget*> widgets = m_controls.InTemplateOrder();
    ASSERT_EQ(widgets.size(), std::size(kControls));
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        SCOPED_TRACE(i);
        const ControlTemplate& control = kControls[i];
        // As children of the dialog the widgets are deleted together with it.
        EXPECT_EQ(widgets[i]->parent(), &m_dialog);
        EXPECT_EQ(widgets[i]->objectName().toStdString(), control.idName);
        const char* expected = control.kind == EDITTEXT                        ? "QLineEdit"
                               : control.kind == AUTOCHECKBOX                  ? "QCheckBox"
                               : control.kind == LTEXT || control.kind == ICON ? "QLabel"
                                                                               : "QPushButton";
        // The meta-object gives the exact class, so a subclass with a meta-object of its own would
        // fail here though a cast would accept it.
        EXPECT_STREQ(widgets[i]->metaObject()->className(), expected);
    }
    EXPECT_EQ(m_controls.Control(10), widgets[2]);
    // Entries 1, 3 and 9 share the id -1, so the later ones can only be reached in template order.
    EXPECT_EQ(m_controls.Control(-1), widgets[1]) << "the first of several";
    EXPECT_EQ(m_controls.Control(999), nullptr);
}

TEST_F(BuiltDialog, PlacesControlsByTheDialogFontsBaseUnits) {
    const DialogBaseUnits units = BaseUnitsOf(m_dialog.font());
    EXPECT_EQ(m_dialog.size(), DialogUnitsToPixels(QRect(0, 0, 160, 100), units).size());
    EXPECT_EQ(m_controls.Control(1)->geometry(),
              DialogUnitsToPixels(QRect(100, 80, 50, 14), units));
    EXPECT_EQ(m_controls.Control(10)->geometry(), DialogUnitsToPixels(QRect(70, 5, 40, 14), units));
    // The units were measured with the dialog's font; a control with another font would have a
    // size that does not suit its text.
    EXPECT_EQ(m_controls.Control(10)->font(), m_dialog.font());
}

// With autoDefault a push button becomes the default one while it has the focus, so Enter presses
// the focused button and otherwise the DEFPUSHBUTTON.
TEST_F(BuiltDialog, ButtonsAreAutoDefaultAndOnlyTheDefPushButtonIsDefault) {
    EXPECT_TRUE(Get<QPushButton>(1)->isDefault());
    EXPECT_TRUE(Get<QPushButton>(1)->autoDefault());
    EXPECT_FALSE(Get<QPushButton>(11)->isDefault());
    EXPECT_TRUE(Get<QPushButton>(11)->autoDefault());
    EXPECT_EQ(Get<QPushButton>(1)->text(), "&Exit") << "a button keeps its access key mark";
}

TEST_F(BuiltDialog, EditBoxesTakeAnyTextOfAnyUsualLength) {
    QLineEdit* edit = Get<QLineEdit>(10);
    // Without a validator wrong text can be typed freely, and it is left to the reading of the box
    // to complain.
    EXPECT_EQ(edit->validator(), nullptr);
    // QLineEdit's own default limit.
    EXPECT_EQ(edit->maxLength(), 32767);
    EXPECT_TRUE(edit->hasFrame());
    EXPECT_TRUE(edit->text().isEmpty());
}

TEST_F(BuiltDialog, StaticTextsDropAccessKeyMarksUnlessNoPrefix) {
    const auto widgets = m_controls.InTemplateOrder();
    // The doubled mark becomes one ampersand and the single one before the C disappears. With
    // NoPrefix the text below keeps both of its marks.
    EXPECT_EQ(qobject_cast<QLabel*>(widgets[1])->text(), "Fish & Chips");
    EXPECT_EQ(qobject_cast<QLabel*>(widgets[3])->text(), "A&&B");
    EXPECT_EQ(widgets[1]->focusPolicy(), Qt::NoFocus);
}

// The label's '&' stays plain text: as the edit box's buddy it would become an
// underlined access key, so the box is named but the label gets no buddy.
TEST_F(BuiltDialog, EditBoxIsNamedByItsLabelWithoutAnAccessKey) {
    const auto widgets = m_controls.InTemplateOrder();
    EXPECT_EQ(widgets[2]->accessibleName(), "Fish & Chips");
    EXPECT_EQ(qobject_cast<QLabel*>(widgets[1])->buddy(), nullptr);
    // This button directly follows a label in the template, so it shows that only edit boxes take
    // over the name of the label before them.
    EXPECT_EQ(widgets[4]->accessibleName(), "") << "a button keeps its own text";
}

TEST_F(BuiltDialog, TabOrderIsTemplateOrderOverTheTabStops) {
    // Labels, the button without a tab stop and the disabled one are left out;
    // Qt skips the disabled one itself, so it stays in the chain.
    std::vector<std::string> chain;
    QWidget* start = m_controls.Control(1);
    QWidget* widget = start;
    do {
        // The chain is a ring through all widgets of the window, also those that Tab skips. The
        // TabFocus bit picks the tab stops, as StrongFocus contains it and ClickFocus does not.
        if ((widget->focusPolicy() & Qt::TabFocus) != 0) {
            chain.push_back(widget->objectName().toStdString());
        }
        widget = widget->nextInFocusChain();
    } while (widget != start && widget != nullptr);
    EXPECT_EQ(chain, (std::vector<std::string>{"IDOK", "IDC_EDIT", "IDC_PUSH", "IDC_LEFTBOX",
                                               "IDC_BOX", "IDC_OFF"}));
    // Leaving out the tab stop only takes the button out of the Tab order; a click can still focus
    // it.
    EXPECT_EQ(m_controls.Control(15)->focusPolicy(), Qt::ClickFocus);
    EXPECT_FALSE(m_controls.Control(14)->isEnabled());
}

// Where the style puts a check box's indicator and its text.
struct CheckBoxParts {
    QRect indicator;
    QRect text;
};

CheckBoxParts PartsOf(QCheckBox& box) {
    QStyleOptionButton option;
    // Copies the box's rectangle and layout direction, on which the style's placing depends. It
    // knows nothing of button texts, so the text is set separately.
    option.initFrom(&box);
    option.text = box.text();
    return {box.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &box),
            box.style()->subElementRect(QStyle::SE_CheckBoxContents, &option, &box)};
}

TEST_F(BuiltDialog, LeftTextPutsTheTextLeftOfTheBox) {
    const CheckBoxParts left = PartsOf(*Get<QCheckBox>(12));
    EXPECT_LT(left.text.left(), left.indicator.left());
    EXPECT_LE(left.text.right(), left.indicator.left());
    // The indicator must also stay inside the widget and not be pushed out on the right by the
    // text.
    EXPECT_LE(left.indicator.right(), Get<QCheckBox>(12)->width());

    // The counter-check: without LeftText the same measurement finds the usual order, so the
    // result above comes from the style bit.
    const CheckBoxParts plain = PartsOf(*Get<QCheckBox>(13));
    EXPECT_LT(plain.indicator.left(), plain.text.left());
    EXPECT_EQ(Get<QCheckBox>(12)->text(), "Left text");
}

TEST_F(BuiltDialog, IconTakesTheStandardIconSizeAndTheLoadersPicture) {
    QLabel* icon = qobject_cast<QLabel*>(m_controls.InTemplateOrder().back());
    // The size comes from the Qt style; the 20 x 20 dialog units in the template do not count.
    const int side = m_dialog.style()->pixelMetric(QStyle::PM_LargeIconSize);
    EXPECT_EQ(m_iconNames, (std::vector<std::string>{"picture"}));
    EXPECT_EQ(icon->pixmap().size(), QSize(side, side));
    EXPECT_EQ(icon->size(), QSize(side, side));
    // Only the corner is compared, hence the zero width and height, because the template's size is
    // not used for an icon.
    EXPECT_EQ(icon->pos(),
              DialogUnitsToPixels(QRect(120, 5, 0, 0), BaseUnitsOf(m_dialog.font())).topLeft());
}

TEST_F(BuiltDialog, MainStyleGivesASizableWindowWithMinimiseButNoMaximise) {
    EXPECT_EQ(m_dialog.windowTitle(), "Main  window");
    const Qt::WindowFlags flags = m_dialog.windowFlags();
    // The type bits are masked out and compared as a whole: Qt::Dialog contains the bit of
    // Qt::Window, so testing that bit alone would accept a dialog too.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Window) << "own taskbar entry";
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    // Equal limits are how a fixed size shows in Qt, as in the modal frame test below, so a
    // sizable window must have different ones.
    EXPECT_NE(m_dialog.minimumSize(), m_dialog.maximumSize()) << "sizing border";
}

TEST(BuildDialog, ModalFrameStyleGivesAFixedDialogWithoutMinMax) {
    QDialog dialog;
    const DialogControls controls = BuildDialog(dialog, kBoxLike);
    const Qt::WindowFlags flags = dialog.windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_EQ(dialog.size(),
              DialogUnitsToPixels(QRect(0, 0, 120, 40), BaseUnitsOf(dialog.font())).size());
    // The span covers only the first two entries of kControls, and nothing beyond them may be
    // built.
    EXPECT_EQ(controls.InTemplateOrder().size(), 2u);
}

TEST(BuildDialog, IconWithoutALoaderStaysEmpty) {
    constexpr ControlTemplate icon[] = {{-1, "IDC_STATIC", ICON, "x", 1, 1, 20, 20, NoStyle}};
    const DialogTemplate dialogTemplate{9,   "", 50, 50, 8, "MS Shell Dlg", DialogStyle::NoStyle,
                                        icon};
    QDialog dialog;
    const DialogControls controls = BuildDialog(dialog, dialogTemplate);
    // The label itself is still made, so the control keeps its place and its id; only its picture
    // is missing.
    EXPECT_TRUE(qobject_cast<QLabel*>(controls.Control(-1))->pixmap().isNull());
}

TEST(CenterWindow, CentresOverAWindow) {
    QWidget over;
    over.setGeometry(100, 100, 400, 300);
    QWidget window;
    window.resize(200, 100);
    CenterWindow(window, &over);
    // All sizes are even, so the centres can agree exactly: the window goes to (200, 200), and
    // both rectangles have their centre at (299, 249).
    EXPECT_EQ(window.geometry().center(), over.geometry().center());
}

TEST(CenterWindow, CentresOnTheScreenAndStaysInside) {
    QWidget window;
    window.resize(200, 100);
    CenterWindow(window);
    const QRect available = window.screen()->availableGeometry();
    // One pixel of tolerance, because a screen area of odd size has no exact middle for a window
    // of even size.
    EXPECT_LE(std::abs(window.geometry().center().x() - available.center().x()), 1);
    EXPECT_LE(std::abs(window.geometry().center().y() - available.center().y()), 1);

    QWidget huge;
    // Centring alone would put the corner 250 pixels above and to the left of the available area.
    // The window must start at its top left instead, so that its title bar stays reachable.
    huge.resize(available.width() + 500, available.height() + 500);
    CenterWindow(huge);
    EXPECT_EQ(huge.pos(), available.topLeft());
}

TEST(DialogControls, ForgetsAControlThatWasDeleted) {
    DialogControls controls;
    auto* widget = new QWidget;
    controls.Add(3, widget);
    // The dialog owns its widgets and may delete one while DialogControls still lists it; a lookup
    // must then give null and not a dangling pointer.
    delete widget;
    EXPECT_EQ(controls.Control(3), nullptr);
}

}  // namespace

}  // namespace tarvel
