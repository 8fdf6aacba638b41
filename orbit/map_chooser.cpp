/*
 * Lets the user pick the map that a shared CurrentMap holds. A built-in choice goes to it at once,
 * while a power or a formula first passes through a text field that is checked at each change and
 * handed over on Enter. The combo is set from CurrentMap's notifications, so it shows the map in
 * force and not merely the last click.
 */
#include "map_chooser.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <string>

#include "map_parser.h"
#include "utf8_text.h"

namespace tarvel {

MapChooser::MapChooser(CurrentMap& current, QWidget* parent) : QWidget(parent), m_current(current) {
    setObjectName(QStringLiteral("mapChooser"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_combo = new QComboBox(this);
    m_combo->setObjectName(QStringLiteral("map"));
    m_combo->setAccessibleName(QStringLiteral("Map"));
    // The window keeps the keys: the combo is worked with the mouse, or M.
    m_combo->setFocusPolicy(Qt::NoFocus);
    // Items are added in the order of MapChoice's values, so an item's index is its choice;
    // OnActivated and FollowMap cast between the two.
    for (int choice = 0; choice < kMapChoiceCount; ++choice) {
        m_combo->addItem(FromUtf8(MapChoiceLabel(static_cast<MapChoice>(choice))));
    }
    layout->addWidget(m_combo);
    // The activated signal comes only from the user's own choice, so setCurrentIndex in FollowMap
    // does not come back here.
    connect(m_combo, &QComboBox::activated, this, [this](int index) { OnActivated(index); });

    // The field floats over the parent, above the combo.
    m_editor = new QWidget(parent);
    m_editor->setObjectName(QStringLiteral("mapEditor"));
    m_editor->setAutoFillBackground(true);
    auto* editorLayout = new QVBoxLayout(m_editor);
    editorLayout->setContentsMargins(4, 4, 4, 4);
    m_field = new QLineEdit(m_editor);
    m_field->setObjectName(QStringLiteral("mapField"));
    m_field->setMaxLength(static_cast<int>(kMaxFormulaLength));
    m_field->installEventFilter(this);
    m_message = new QLabel(m_editor);
    m_message->setObjectName(QStringLiteral("mapMessage"));
    editorLayout->addWidget(m_field);
    editorLayout->addWidget(m_message);
    m_editor->hide();
    connect(m_field, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_message->setText(FromUtf8(Check(text))); });
    connect(m_field, &QLineEdit::returnPressed, this, [this] { Apply(); });

    // The subscription reports later changes; the direct call shows the map already in force.
    m_subscription = m_current.Subscribe([this] { FollowMap(); });
    FollowMap();
}

MapChooser::~MapChooser() {
    // The callback holds this chooser's pointer, so it must be gone before the chooser is.
    m_current.Unsubscribe(m_subscription);
}

void MapChooser::OnActivated(int index) {
    const auto choice = static_cast<MapChoice>(index);
    if (choice == MapChoice::Power || choice == MapChoice::Formula) {
        OpenEditor(choice);
        // The combo shows the map in force until the field's text is taken.
        FollowMap();
        return;
    }
    CloseEditor();
    m_current.Choose(choice);
}

void MapChooser::OpenEditor(MapChoice choice) {
    // Set before the text, because setText can run Check, which reads it.
    m_editing = choice;
    if (choice == MapChoice::Power) {
        m_field->setPlaceholderText(QStringLiteral("z, from 1.1 to 12"));
        // 17 significant digits read back as exactly the same double: 2.5 shows as 2.5, but 2.1 as
        // 2.1000000000000001.
        m_field->setText(QString::number(m_current.PowerExponent(), 'g', 17));
    } else {
        m_field->setPlaceholderText(QStringLiteral("a formula in x and r, e.g. r*sin(pi*x)"));
        m_field->setText(FromUtf8(m_current.FormulaText()));
    }
    // Needed because textChanged stays silent when the new text equals the old one.
    m_message->setText(FromUtf8(Check(m_field->text())));
    QWidget* host = parentWidget();
    const int width = std::min(host ? host->width() : 420, 420);
    m_editor->resize(width, m_editor->sizeHint().height());
    const QPoint corner = geometry().topRight();
    // Right edges line up, and neither coordinate goes below 0: with the corner at (500, 60) and
    // an editor of 420 by 70, it lands at (80, 0).
    m_editor->move(std::max(0, corner.x() - width), std::max(0, corner.y() - m_editor->height()));
    m_editor->show();
    m_editor->raise();
    m_field->setFocus();
    m_field->selectAll();
}

std::string MapChooser::Check(const QString& text) const {
    const std::string typed = text.toStdString();
    if (m_editing == MapChoice::Power) {
        // A throwaway map takes the text, so checking while the user types leaves the current one
        // alone.
        CurrentMap probe;
        return probe.SetPowerExponent(typed);
    }
    const ParsedMap parsed = ParseMap(typed);
    return parsed.map ? std::string() : parsed.error;
}

void MapChooser::Apply() {
    const std::string typed = m_field->text().toStdString();
    const std::string message = m_editing == MapChoice::Power ? m_current.SetPowerExponent(typed)
                                                              : m_current.SetFormula(typed);
    // A refused text leaves the field open with its message, ready to be corrected.
    if (!message.empty()) {
        m_message->setText(FromUtf8(message));
        return;
    }
    CloseEditor();
}

void MapChooser::CloseEditor() {
    // Focus returns to the parent, whose keys then work again, only if the field was open.
    if (m_editor->isVisible()) {
        m_editor->hide();
        if (parentWidget()) {
            parentWidget()->setFocus();
        }
    }
}

bool MapChooser::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_field && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        CloseEditor();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MapChooser::FollowMap() {
    const auto index = static_cast<int>(m_current.Choice());
    if (m_combo->currentIndex() != index) {
        m_combo->setCurrentIndex(index);
    }
    // Set even when the index stays, since a new z or formula is still the same choice.
    m_combo->setToolTip(FromUtf8(m_current.Map().Name()));
}

}  // namespace tarvel
