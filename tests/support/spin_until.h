#pragma once
// Waiting in a widget test for work done elsewhere (a worker thread, a queued
// call): the event loop runs until a condition holds, with a generous
// deadline instead of a fixed sleep.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <functional>

namespace tarvel {

// Processes events until `condition` holds; false after a generous deadline.
// The timer only wakes the wait now and then, so the deadline is looked at.
inline bool SpinUntil(const std::function<bool()>& condition) {
    QDeadlineTimer deadline(60000);
    QTimer wake;
    wake.start(20);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

}  // namespace tarvel
