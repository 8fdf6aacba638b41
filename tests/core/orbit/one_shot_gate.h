#pragma once
// A gate that opens once and lets every waiter through, on a mutex and a
// condition variable. Not std::latch: the MinGW-w64 runtime's atomic wait,
// which std::latch uses, now and then misses the wake-up and leaves the
// waiter asleep for good.

#include <condition_variable>
#include <mutex>

namespace tarvel {

class OneShotGate {
  public:
    void Open() {
        {
            std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_opened.notify_all();
    }
    void Wait() {
        std::unique_lock lock(m_mutex);
        m_opened.wait(lock, [this] { return m_open; });
    }

  private:
    std::mutex m_mutex;
    std::condition_variable m_opened;
    bool m_open = false;
};

}  // namespace tarvel
