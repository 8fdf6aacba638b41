#include "dialog_builder.h"

#include <QCheckBox>
#include <QDialog>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QStyle>
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "dialog_labels.h"
#include "dialog_text_fit.h"

namespace tarvel {

namespace {

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A static text without NoPrefix marks its access key with '&' and shows "&&"
// as one '&'. A label without a buddy would show the marks, so drop them.
QString WithoutPrefixMarks(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&') {
            ++i;
            if (i == text.size()) {
                break;
            }
        }
        shown += text[i];
    }
    return shown;
}

// The template's family first. The dialog fonts of the window system it was
// laid out for are followed by families of the same character widths, so its
// texts still fit their controls; "MS Shell Dlg" stands for the same font.
QStringList FontCandidates(const QString& family) {
    const QStringList kSansSerif{QStringLiteral("MS Shell Dlg"), QStringLiteral("MS Shell Dlg 2"),
                                 QStringLiteral("Microsoft Sans Serif"),
                                 QStringLiteral("MS Sans Serif")};
    const QStringList kSameWidths{
        QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Arial"),
        QStringLiteral("Liberation Sans"),      QStringLiteral("Arimo"),
        QStringLiteral("Nimbus Sans"),          QStringLiteral("Helvetica")};
    QStringList candidates{family};
    if (kSansSerif.contains(family, Qt::CaseInsensitive)) {
        candidates += kSameWidths;
    }
    return candidates;
}

Qt::FocusPolicy FocusPolicyOf(const ControlTemplate& control) {
    return (control.style & ControlStyle::TabStop) != 0 ? Qt::StrongFocus : Qt::ClickFocus;
}

QWidget* MakeControl(QDialog& dialog, const ControlTemplate& control, const IconLoader& loadIcon) {
    const QString text = ToQString(control.text);
    switch (control.kind) {
        case ControlKind::DEFPUSHBUTTON:
        case ControlKind::PUSHBUTTON: {
            auto* button = new QPushButton(text, &dialog);
            button->setAutoDefault(true);
            button->setDefault(control.kind == ControlKind::DEFPUSHBUTTON);
            button->setFocusPolicy(FocusPolicyOf(control));
            return button;
        }
        case ControlKind::LTEXT: {
            const bool noPrefix = (control.style & ControlStyle::NoPrefix) != 0;
            auto* label = new QLabel(noPrefix ? text : WithoutPrefixMarks(text), &dialog);
            label->setTextFormat(Qt::PlainText);
            // One line: with another font than the designer's, a text a little
            // too long loses its end rather than whole words.
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            return label;
        }
        case ControlKind::EDITTEXT: {
            auto* edit = new QLineEdit(text, &dialog);
            edit->setFrame((control.style & ControlStyle::Border) != 0);
            edit->setFocusPolicy(FocusPolicyOf(control));
            return edit;
        }
        case ControlKind::AUTOCHECKBOX: {
            auto* box = new QCheckBox(text, &dialog);
            if ((control.style & ControlStyle::LeftText) != 0) {
                // Qt has no left-text check box; mirrored, the box goes right.
                // The window system leaves a narrow gap there; Qt's wider one
                // would cut the start of a text sized for it.
                box->setLayoutDirection(Qt::RightToLeft);
                box->setStyleSheet(QStringLiteral("QCheckBox { spacing: 3px; }"));
            }
            box->setFocusPolicy(FocusPolicyOf(control));
            return box;
        }
        case ControlKind::ICON: {
            auto* label = new QLabel(&dialog);
            if (loadIcon) {
                const int side = dialog.style()->pixelMetric(QStyle::PM_LargeIconSize);
                label->setPixmap(loadIcon(control.text).pixmap(side, side));
            }
            return label;
        }
    }
    return nullptr;
}

// An icon control takes its icon's size, as the window system's does, and
// ignores the template's.
QRect ControlGeometry(const QDialog& dialog, const ControlTemplate& control,
                      DialogBaseUnits units) {
    const QRect rect =
        DialogUnitsToPixels(QRect(control.x, control.y, control.width, control.height), units);
    if (control.kind == ControlKind::ICON) {
        const int side = dialog.style()->pixelMetric(QStyle::PM_LargeIconSize);
        return QRect(rect.topLeft(), QSize(side, side));
    }
    return rect;
}

Qt::WindowFlags WindowFlagsOf(std::uint32_t style) {
    // Only a window of its own type gets a taskbar entry of its own.
    Qt::WindowFlags flags = (style & DialogStyle::AppWindow) != 0 ? Qt::Window : Qt::Dialog;
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if ((style & DialogStyle::SystemMenu) != 0) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    if ((style & DialogStyle::MinimizeBox) != 0) {
        flags |= Qt::WindowMinimizeButtonHint;
    }
    if ((style & DialogStyle::MaximizeBox) != 0) {
        flags |= Qt::WindowMaximizeButtonHint;
    }
    return flags;
}

// A screen reader names an edit box by the static texts beside it. The first
// becomes the box's buddy, for the "labelled by" relation, unless its text
// holds an '&' that a buddy would turn into an underlined access key.
void NameEditBoxesByTheirLabels(const DialogTemplate& dialogTemplate,
                                const std::vector<QWidget*>& widgets) {
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        const std::vector<std::size_t> labels = EditLabelIndices(dialogTemplate.controls, i);
        QStringList texts;
        for (std::size_t label : labels) {
            texts += static_cast<QLabel*>(widgets[label])->text();
        }
        if (texts.isEmpty()) {
            continue;
        }
        widgets[i]->setAccessibleName(texts.join(u' '));
        auto* first = static_cast<QLabel*>(widgets[labels.front()]);
        if (!first->text().contains(u'&')) {
            first->setBuddy(widgets[i]);
        }
    }
}

}  // namespace

DialogBaseUnits BaseUnitsFromMetrics(int alphabetWidth, int fontHeight) {
    return {(alphabetWidth + 26) / 52, fontHeight};
}

DialogBaseUnits BaseUnitsOf(const QFont& font) {
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return BaseUnitsFromMetrics(width, metrics.height());
}

int ScaleDialogUnit(int value, int base, int divisor) {
    if (divisor == 0) {
        return 0;
    }
    const long long product = static_cast<long long>(value) * base;
    const long long half = std::llabs(divisor) / 2;
    const bool negative = (product < 0) != (divisor < 0);
    const long long quotient = (std::llabs(product) + half) / std::llabs(divisor);
    const long long result = negative ? -quotient : quotient;
    return static_cast<int>(std::clamp<long long>(result, INT_MIN, INT_MAX));
}

QRect DialogUnitsToPixels(const QRect& dialogUnits, DialogBaseUnits units) {
    return QRect(ScaleDialogUnit(dialogUnits.x(), units.x, 4),
                 ScaleDialogUnit(dialogUnits.y(), units.y, 8),
                 ScaleDialogUnit(dialogUnits.width(), units.x, 4),
                 ScaleDialogUnit(dialogUnits.height(), units.y, 8));
}

QFont DialogFont(const DialogTemplate& dialogTemplate) {
    for (const QString& family : FontCandidates(ToQString(dialogTemplate.fontName))) {
        if (QFontDatabase::hasFamily(family)) {
            QFont font(family);
            font.setPointSize(dialogTemplate.pointSize);
            font.setWeight(QFont::Normal);
            font.setItalic(false);
            return font;
        }
    }
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(dialogTemplate.pointSize);
    return font;
}

void DialogControls::Add(int id, QWidget* control) {
    m_controls.emplace_back(id, control);
}

QWidget* DialogControls::Control(int id) const {
    for (const auto& [controlId, control] : m_controls) {
        if (controlId == id) {
            return control;
        }
    }
    return nullptr;
}

std::vector<QWidget*> DialogControls::InTemplateOrder() const {
    std::vector<QWidget*> controls;
    controls.reserve(m_controls.size());
    for (const auto& entry : m_controls) {
        controls.push_back(entry.second);
    }
    return controls;
}

DialogControls BuildDialog(QDialog& dialog, const DialogTemplate& dialogTemplate,
                           const IconLoader& loadIcon) {
    const QFont font = DialogFont(dialogTemplate);
    const DialogBaseUnits units = BaseUnitsOf(font);

    dialog.setWindowFlags(WindowFlagsOf(dialogTemplate.style));
    dialog.setWindowTitle(ToQString(dialogTemplate.caption));
    dialog.setFont(font);
    const QSize client =
        DialogUnitsToPixels(QRect(0, 0, dialogTemplate.width, dialogTemplate.height), units).size();
    if ((dialogTemplate.style & DialogStyle::SizingBorder) != 0) {
        dialog.resize(client);
    } else {
        dialog.setFixedSize(client);
    }

    DialogControls controls;
    std::vector<QWidget*> widgets;
    QWidget* previousInTabOrder = nullptr;
    for (const ControlTemplate& control : dialogTemplate.controls) {
        QWidget* widget = MakeControl(dialog, control, loadIcon);
        widgets.push_back(widget);
        widget->setObjectName(ToQString(control.idName));
        widget->setGeometry(ControlGeometry(dialog, control, units));
        widget->setEnabled((control.style & ControlStyle::Disabled) == 0);
        if ((widget->focusPolicy() & Qt::TabFocus) != 0) {
            if (previousInTabOrder != nullptr) {
                QWidget::setTabOrder(previousInTabOrder, widget);
            }
            previousInTabOrder = widget;
        }
        controls.Add(control.id, widget);
    }
    // A stand-in font of other widths: smaller where a text would be cut.
    if (!FontCandidates(ToQString(dialogTemplate.fontName)).contains(font.family())) {
        FitTextsToControls(font, controls.InTemplateOrder());
    }
    NameEditBoxesByTheirLabels(dialogTemplate, widgets);
    return controls;
}

void CenterWindow(QWidget& window, const QWidget* over) {
    QScreen* screen = over != nullptr ? over->screen() : window.screen();
    if (screen == nullptr) {
        return;
    }
    const QRect available = screen->availableGeometry();
    const QRect area = over != nullptr ? over->frameGeometry() : available;
    const QSize size = window.frameGeometry().size();
    QPoint topLeft(area.left() + (area.width() - size.width()) / 2,
                   area.top() + (area.height() - size.height()) / 2);
    topLeft.setX(
        std::max(available.left(), std::min(topLeft.x(), available.right() + 1 - size.width())));
    topLeft.setY(
        std::max(available.top(), std::min(topLeft.y(), available.bottom() + 1 - size.height())));
    window.move(topLeft);
}

}  // namespace tarvel
