#pragma once
// A window that paints its own status line gives a screen reader that line
// as text: an accessible child of role StatusBar, after the window's widget
// children, whose name and value are the line's text.
//
// The window makes its StatusLineAccessible (a QObject child) first thing in
// its constructor, before anything asks for the window's accessible
// interface, and calls Update() whenever the text may have changed; a screen
// reader hears of a changed text. The window's own accessible name and
// description stay its own (caption and picture in words).

#include <QObject>
#include <QRect>
#include <QString>
#include <functional>

class QAccessibleInterface;
class QWidget;

namespace tarvel {

class StatusLineAccessible : public QObject {
  public:
    // `text` gives the line's text, `rect` its place in the window's client
    // area; both are called when a screen reader asks.
    StatusLineAccessible(QWidget& window, std::function<QString()> text,
                         std::function<QRect()> rect);
    ~StatusLineAccessible() override;

    // Tells a screen reader when the text differs from what it last heard.
    void Update();

    QString Text() const { return m_text(); }
    QRect Rect() const { return m_rect(); }
    QWidget& Window() const { return m_window; }
    // The status line's accessible interface, kept while this lives.
    QAccessibleInterface* Interface() const { return m_interface; }

  private:
    QWidget& m_window;
    std::function<QString()> m_text;
    std::function<QRect()> m_rect;
    QAccessibleInterface* m_interface = nullptr;
    QString m_announced;
};

}  // namespace tarvel
