/*
 * Turns the sections of a KeysHelp into one HTML table, shown by a label in a separate window. The
 * text is built once, in the constructor; showing and closing afterwards leave it as it is.
 */
#include "keys_help_window.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace tarvel {

namespace {

// Escaped, so that a key such as < or & shows as itself and is not read as markup.
QString Html(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toHtmlEscaped();
}

QString TableHtml(const KeysHelp& help) {
    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"3\">");
    for (const KeysHelpSection& section : help.sections) {
        if (!section.heading.empty()) {
            html += QStringLiteral("<tr><td colspan=\"2\"><br><b>%1</b></td></tr>")
                        .arg(Html(section.heading));
        }
        for (const KeysHelpRow& row : section.rows) {
            // The keys on one line, so that a narrow window wraps only the action.
            html +=
                QStringLiteral("<tr><td style=\"white-space:pre\"><b>%1</b></td><td>%2</td></tr>")
                    .arg(Html(row.keys), Html(row.action));
        }
    }
    return html + QStringLiteral("</table>");
}

}  // namespace

// Qt::Window gives it a frame of its own although it has a parent.
KeysHelpWindow::KeysHelpWindow(const KeysHelp& help, QWidget* parent)
    : QWidget(parent, Qt::Window) {
    const QString caption =
        QString::fromUtf8(help.caption.data(), static_cast<qsizetype>(help.caption.size()));
    setWindowTitle(caption);
    setAccessibleName(caption);
    m_table = new QLabel(TableHtml(help), this);
    m_table->setTextFormat(Qt::RichText);
    m_table->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    // Holds the window at the size its contents ask for; the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void KeysHelpWindow::ShowAndRaise() {
    show();
    raise();
    activateWindow();
}

void KeysHelpWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Closing only hides the window, since it isn't set to delete on close, so ShowAndRaise
        // can bring it back.
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace tarvel
