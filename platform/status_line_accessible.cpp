/*
 * Adds a status line that is painted, not a widget, to Qt's accessibility tree as its window's
 * last child. A factory answers for windows that own a StatusLineAccessible with an interface that
 * counts, returns and finds the extra child, which in turn fetches text and rectangle through the
 * owner's callbacks when asked. Qt caches the interface it first gets for a window, so the
 * StatusLineAccessible has to be the window's child before that.
 */
#include "status_line_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>
#include <utility>

namespace tarvel {

namespace {

// The status line itself: no widget of its own, so no QObject behind it.
class StatusLineInterface : public QAccessibleInterface {
  public:
    explicit StatusLineInterface(const StatusLineAccessible& line)
        : m_line(&line), m_window(&line.Window()) {}

    // Forget() clears the line and QPointer clears the window, so either may go first.
    bool isValid() const override { return m_line != nullptr && m_window != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return m_window != nullptr ? m_window->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return m_window != nullptr ? QAccessible::queryAccessibleInterface(m_window) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text type) const override {
        const bool read = type == QAccessible::Name || type == QAccessible::Value;
        return read && isValid() ? m_line->Text() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        // Rect() is in client coordinates, Qt wants screen ones. A line at (0,380) in a window
        // whose client area starts at (100,50) is reported at (100,430), its size unchanged.
        const QRect local = m_line->Rect();
        return QRect(m_window->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::StatusBar; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.readOnly = true;
        state.invisible = !isValid() || !m_window->isVisible();
        return state;
    }

    // Called when the line goes, so a late call from a screen reader finds
    // nothing rather than a deleted object.
    void Forget() { m_line = nullptr; }

  private:
    const StatusLineAccessible* m_line;
    QPointer<QWidget> m_window;
};

// The window's status line, if it has one. Neither class has a meta-object of
// its own, so findChild() cannot tell them from other children.
StatusLineAccessible* LineOf(const QWidget& window) {
    for (QObject* child : window.children()) {
        if (auto* line = dynamic_cast<StatusLineAccessible*>(child)) {
            return line;
        }
    }
    return nullptr;
}

// The window as a widget, with the status line as its last child.
class WindowWithStatusLine : public QAccessibleWidget {
  public:
    explicit WindowWithStatusLine(QWidget* window)
        : QAccessibleWidget(window, QAccessible::Window) {}

    int childCount() const override { return QAccessibleWidget::childCount() + (Line() ? 1 : 0); }
    QAccessibleInterface* child(int index) const override {
        // The base count doubles as the line's index: three widget children keep 0 to 2 and the
        // line is 3. childCount() and indexOfChild() rest on the same rule, so change them
        // together.
        const int widgets = QAccessibleWidget::childCount();
        if (index == widgets && Line() != nullptr) {
            return Line()->Interface();
        }
        return QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (Line() != nullptr && child == Line()->Interface()) {
            return QAccessibleWidget::childCount();
        }
        return QAccessibleWidget::indexOfChild(child);
    }

  private:
    StatusLineAccessible* Line() const { return LineOf(*widget()); }
};

QAccessibleInterface* WindowFactory(const QString&, QObject* object) {
    auto* window = qobject_cast<QWidget*>(object);
    // Null leaves the object to other factories and Qt's own handling, so a window without a line
    // keeps its usual interface.
    if (window == nullptr || !window->isWindow() || LineOf(*window) == nullptr) {
        return nullptr;
    }
    return new WindowWithStatusLine(window);
}

}  // namespace

StatusLineAccessible::StatusLineAccessible(QWidget& window, std::function<QString()> text,
                                           std::function<QRect()> rect)
    : QObject(&window), m_window(window), m_text(std::move(text)), m_rect(std::move(rect)) {
    static const bool installed = [] {
        QAccessible::installFactory(WindowFactory);
        return true;
    }();
    (void)installed;
    m_interface = new StatusLineInterface(*this);
    // With no QObject behind the interface, Qt has to be told of it: registering gives it an id
    // and hands its ownership to Qt's cache.
    QAccessible::registerAccessibleInterface(m_interface);
}

StatusLineAccessible::~StatusLineAccessible() {
    static_cast<StatusLineInterface*>(m_interface)->Forget();
    // Deletes through the cache that owns the interface; a plain delete would leave its id leading
    // to freed memory.
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(m_interface));
}

void StatusLineAccessible::Update() {
    // Returning before m_announced changes keeps text that nobody heard counted as new once
    // accessibility becomes active.
    if (!QAccessible::isActive()) {
        return;
    }
    QString text = Text();
    if (text == m_announced) {
        return;
    }
    m_announced = std::move(text);
    QAccessibleEvent nameChanged(m_interface, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&nameChanged);
}

}  // namespace tarvel
