#include "message_box_qt.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMessageBox>

#include "application_name.h"

namespace tarvel {

namespace {

// A message box whose Ctrl+C copies the caption, the text and the buttons in
// the layout Windows uses for its message boxes. Qt does that on Windows only.
class CopyableMessageBox : public QMessageBox {
  public:
    using QMessageBox::QMessageBox;

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Ctrl+C itself, whatever the theme's bindings: people who copy a
        // message box's text, and the e2e tests, press exactly this key.
        const bool controlC =
            event->key() == Qt::Key_C && (event->modifiers() & Qt::ControlModifier) != 0;
        if (controlC || event->matches(QKeySequence::Copy)) {
            QGuiApplication::clipboard()->setText(CopyText());
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }

  private:
    QString CopyText() const {
        const QString rule = QStringLiteral("---------------------------\n");
        QString buttonTexts;
        for (const QAbstractButton* button : buttons()) {
            buttonTexts += QString(button->text()).remove(QLatin1Char('&')) + QStringLiteral("   ");
        }
        return rule + windowTitle() + QLatin1Char('\n') + rule + text() + QLatin1Char('\n') + rule +
               buttonTexts + QLatin1Char('\n') + rule;
    }
};

}  // namespace

void RunMessageBox(QWidget* owner, const std::string& text, MessageKind kind) {
    CopyableMessageBox box(
        kind == MessageKind::Error ? QMessageBox::Critical : QMessageBox::Warning,
        QString::fromStdString(ApplicationName()), QString::fromStdString(text), QMessageBox::Ok,
        owner);
    box.setWindowModality(Qt::WindowModal);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace tarvel
