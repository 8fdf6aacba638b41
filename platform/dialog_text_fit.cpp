/*
 * Shrinks one font, shared by a set of controls, until their texts fit the widths the controls
 * already have. FitTextsToControls sets a candidate font on the controls and then measures them
 * through TextFitsControl. That order matters, because the measurement reads each control's
 * current font.
 */
#include "dialog_text_fit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

namespace tarvel {

namespace {

constexpr double kSmallestPointSize = 4.0;
constexpr double kPointStep = 0.5;

// A button's text without its access-key marks, as it is shown.
QString ShownText(const QAbstractButton& button) {
    QString text = button.text();
    // Doubled marks are parked as \x01 so that removing the single ones leaves them alone: "Save
    // && &Exit" is measured as "Save & Exit".
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

void SetFontOfAll(const QFont& font, const std::vector<QWidget*>& controls) {
    for (QWidget* control : controls) {
        if (control != nullptr) {
            control->setFont(font);
        }
    }
}

bool AllFit(const std::vector<QWidget*>& controls) {
    return std::all_of(controls.begin(), controls.end(), [](const QWidget* control) {
        // A null entry counts as fitting, or it would drive the font down to the smallest size.
        return control == nullptr || TextFitsControl(*control);
    });
}

}  // namespace

bool TextFitsControl(const QWidget& control) {
    const QFontMetrics metrics(control.font());
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        // An icon's label holds a picture, no text.
        return !label->pixmap().isNull() ||
               metrics.horizontalAdvance(label->text()) <= control.width();
    }
    if (const auto* box = qobject_cast<const QCheckBox*>(&control)) {
        return box->sizeHint().width() <= control.width();
    }
    if (const auto* button = qobject_cast<const QPushButton*>(&control)) {
        const int margin = control.style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &control);
        return metrics.horizontalAdvance(ShownText(*button)) + 2 * margin <= control.width();
    }
    return true;
}

QFont FitTextsToControls(const QFont& font, const std::vector<QWidget*>& controls) {
    QFont fitting = font;
    SetFontOfAll(fitting, controls);
    // The full size is already set, so a 9 point font goes on with 8.5, then 8. If nothing fits,
    // the last size tried stays. A font sized in pixels reports -1 points, so the loop never runs
    // and it keeps its size.
    for (double size = font.pointSizeF() - kPointStep;
         !AllFit(controls) && size >= kSmallestPointSize; size -= kPointStep) {
        fitting.setPointSizeF(size);
        SetFontOfAll(fitting, controls);
    }
    return fitting;
}

}  // namespace tarvel
