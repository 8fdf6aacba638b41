#pragma once
// Drives a modal dialog that the code under test opens and runs in its own
// event loop (QDialog::exec), where the test cannot reach it directly.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

namespace tarvel {

// Runs `action` on the next modal dialog of type T, inside that dialog's own
// modal loop: make this object first, then call what opens the dialog. The
// dialog always closes, so exec() returns and the test goes on:
// - whatever the action leaves open is rejected, also when an assertion in
//   the action failed or it threw;
// - when no dialog of type T is up before the deadline, the test fails, and
//   every modal dialog that opens later, while this object lives, is rejected
//   at once.
// The action waits until the window system has made the dialog active (its
// keyboard handling depends on that), for a second at most. A dialog that
// never opened fails the test when this object goes.
template <class T = QWidget>
class WhenModal {
  public:
    explicit WhenModal(std::function<void(T*)> action,
                       std::chrono::milliseconds deadline = std::chrono::seconds(10))
        : m_action(std::move(action)), m_deadline(deadline) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start(1);
    }
    ~WhenModal() {
        if (!m_handled && !m_timedOut) {
            ADD_FAILURE() << "no modal dialog opened";
        }
    }
    WhenModal(const WhenModal&) = delete;
    WhenModal& operator=(const WhenModal&) = delete;

    bool Handled() const { return m_handled; }

  private:
    static void Close(QWidget* widget) {
        if (auto* dialog = qobject_cast<QDialog*>(widget)) {
            dialog->reject();
        } else {
            widget->close();
        }
    }

    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (m_timedOut) {
            if (modal != nullptr) {
                Close(modal);
            }
            return;
        }
        auto* dialog = qobject_cast<T*>(modal);
        if (dialog == nullptr) {
            if (m_deadline.hasExpired()) {
                m_timedOut = true;
                ADD_FAILURE() << "no modal dialog of the expected type opened in time";
                if (modal != nullptr) {
                    Close(modal);
                }
            }
            return;
        }
        if (!m_activation) {
            m_activation.emplace(std::chrono::seconds(1));
        }
        if (!dialog->isActiveWindow() && !m_activation->hasExpired()) {
            return;
        }
        m_timer.stop();
        m_handled = true;
        const QPointer<T> guard(dialog);
        try {
            m_action(dialog);
        } catch (const std::exception& error) {
            ADD_FAILURE() << "the action on the modal dialog threw: " << error.what();
        } catch (...) {
            ADD_FAILURE() << "the action on the modal dialog threw";
        }
        if (guard && guard->isVisible()) {
            Close(guard);
        }
    }

    std::function<void(T*)> m_action;
    QDeadlineTimer m_deadline;
    std::optional<QDeadlineTimer> m_activation;
    QTimer m_timer;
    bool m_handled = false;
    bool m_timedOut = false;
};

}  // namespace tarvel
