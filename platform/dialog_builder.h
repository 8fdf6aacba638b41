#pragma once
// Builds a dialog's widgets from a DialogTemplate, as the dialog manager does
// from a resource: the dialog's font, caption, client size and frame, and one
// widget per control at its converted position, in tab order.
//
// Kinds: DEFPUSHBUTTON and PUSHBUTTON become QPushButton (auto-default, so
// Enter presses the focused button; the DEFPUSHBUTTON is the default one),
// LTEXT a QLabel, EDITTEXT a QLineEdit, AUTOCHECKBOX a QCheckBox (right to left
// for LeftText), ICON a QLabel with the pixmap at the standard icon size.
// Each edit box takes the static texts beside it as its accessible name
// (dialog_labels.h), which changes no pixel and no tab order.

#include <QPointer>
#include <QRect>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "dialog_template.h"

class QDialog;
class QFont;
class QIcon;
class QWidget;

namespace tarvel {

// The dialog font's base units in pixels: x the average character width, y
// the character height.
struct DialogBaseUnits {
    int x;
    int y;
    friend bool operator==(const DialogBaseUnits&, const DialogBaseUnits&) = default;
};

// From the width of "A..Za..z" in the font and the font's height: the average
// width rounded to the nearest pixel, (width + 26) / 52.
DialogBaseUnits BaseUnitsFromMetrics(int alphabetWidth, int fontHeight);
DialogBaseUnits BaseUnitsOf(const QFont& font);

// One dialog-unit value in pixels: value * base / divisor, rounded to the
// nearest pixel, halves away from zero.
int ScaleDialogUnit(int value, int base, int divisor);

// Dialog units to pixels: x and width by x * baseX / 4, y and height by
// y * baseY / 8, each converted on its own.
QRect DialogUnitsToPixels(const QRect& dialogUnits, DialogBaseUnits units);

// The template's font at its point size. Where that family is missing, a
// family of the same widths for the window system's dialog fonts (Arial,
// Liberation Sans, Arimo, Nimbus Sans, Helvetica for Microsoft Sans Serif and
// MS Shell Dlg), else the system's general sans-serif font at that size.
QFont DialogFont(const DialogTemplate& dialogTemplate);

// The widgets of a built dialog by control identifier.
class DialogControls {
  public:
    void Add(int id, QWidget* control);
    // The first control with this identifier; null when there is none.
    QWidget* Control(int id) const;
    // Every control, in template order.
    std::vector<QWidget*> InTemplateOrder() const;

  private:
    std::vector<std::pair<int, QPointer<QWidget>>> m_controls;
};

// Supplies the picture an ICON control names.
using IconLoader = std::function<QIcon(std::string_view name)>;

// Gives `dialog` the template's font, caption, frame and client size and makes
// its controls as children. Where the font is a stand-in of other widths (see
// DialogFont), the controls' texts are made smaller until each fits (see
// dialog_text_fit.h). Call once, on a dialog without controls.
DialogControls BuildDialog(QDialog& dialog, const DialogTemplate& dialogTemplate,
                           const IconLoader& loadIcon = {});

// Centres `window` over `over`, or on its screen when `over` is null, kept
// inside the screen's available area. Call before showing the window.
void CenterWindow(QWidget& window, const QWidget* over = nullptr);

}  // namespace tarvel
