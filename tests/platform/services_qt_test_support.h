#pragma once
// What the tests of the Qt services share: a handler for a modal dialog that
// may also never open (a question that is not asked), unlike modal_dialog.h's,
// which fails a test whose dialog does not come.

#include <QApplication>
#include <QTimer>
#include <functional>
#include <utility>

namespace tarvel::services_test {

// Hands the first modal dialog of type T that opens to `handle`. A timer polls
// for it, so the handler runs inside the dialog's own modal loop; the handler
// must close the dialog. Polling stops when the object goes.
template <class T>
class WhenModal {
  public:
    explicit WhenModal(std::function<void(T*)> handle) : m_handle(std::move(handle)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start(0);
    }
    bool Handled() const { return m_handled; }

  private:
    void Poll() {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            return;
        }
        // The window system activates a new window a little later; the
        // dialog's keyboard handling (its focus) depends on it.
        if (!dialog->isActiveWindow() && ++m_inactivePolls < kMaxInactivePolls) {
            return;
        }
        m_timer.stop();
        m_handled = true;
        m_handle(dialog);
    }

    static constexpr int kMaxInactivePolls = 10000;
    std::function<void(T*)> m_handle;
    QTimer m_timer;
    int m_inactivePolls = 0;
    bool m_handled = false;
};

}  // namespace tarvel::services_test
