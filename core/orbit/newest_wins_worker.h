#pragma once
// One thread that computes requests newest first: a request replaces the one
// waiting and stops the one in progress, and only the result of the newest
// request is ever handed out. A computation that runs out of memory ends
// there and says so; the thread goes on. The orbit diagram's and the
// explorer's jobs are this worker with their own computation.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <new>
#include <optional>
#include <thread>
#include <utility>

#include "std_compat.h"

namespace tarvel {

template <class Request, class Result>
class NewestWinsWorker {
  public:
    // Runs on the worker's thread; nothing when `stop` was requested on the
    // way. It may throw std::bad_alloc.
    using Compute = std::function<std::optional<Result>(const Request&, compat::stop_token)>;

    // `ready` runs on the worker's thread whenever the newest request's
    // computation has ended, with a result or out of memory; it should only
    // tell the owner's thread to call Take() and TakeOutOfMemory().
    NewestWinsWorker(Compute compute, std::function<void()> ready)
        : m_compute(std::move(compute)), m_ready(std::move(ready)), m_thread([this] { Run(); }) {}

    // Stops the computation in progress and waits for the thread.
    ~NewestWinsWorker() {
        {
            std::lock_guard lock(m_mutex);
            m_closing = true;
            m_running.request_stop();
        }
        m_wake.notify_one();
        m_thread.join();
    }
    NewestWinsWorker(const NewestWinsWorker&) = delete;
    NewestWinsWorker& operator=(const NewestWinsWorker&) = delete;

    // Starts `request`, stopping anything earlier. Returns its generation.
    std::uint64_t Submit(const Request& request) {
        std::uint64_t generation = 0;
        {
            std::lock_guard lock(m_mutex);
            generation = ++m_generation;
            m_pending = request;
            m_running.request_stop();
        }
        m_wake.notify_one();
        return generation;
    }

    // Stops the request in progress and drops any waiting one.
    void Cancel() {
        std::lock_guard lock(m_mutex);
        ++m_generation;
        m_pending.reset();
        m_running.request_stop();
    }

    // The newest request's result, taken out; nothing when it is not finished
    // yet, was taken already, or a newer request came since.
    std::optional<Result> Take() {
        std::lock_guard lock(m_mutex);
        if (!m_finished || m_finishedGeneration != m_generation) {
            return std::nullopt;
        }
        std::optional<Result> result = std::move(m_finished);
        m_finished.reset();
        return result;
    }

    // True, once, when the newest request's computation ran out of memory.
    bool TakeOutOfMemory() {
        std::lock_guard lock(m_mutex);
        if (!m_outOfMemory || m_finishedGeneration != m_generation) {
            return false;
        }
        m_outOfMemory = false;
        return true;
    }

  private:
    void Run() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_closing || m_pending.has_value(); });
            if (m_closing) {
                return;
            }
            const Request request = std::move(*m_pending);
            m_pending.reset();
            const std::uint64_t generation = m_generation;
            m_running = compat::stop_source();
            // Made under the lock, so Submit, Cancel and the destructor always
            // stop the computation that is about to run.
            const compat::stop_token stop = m_running.get_token();
            lock.unlock();

            // An exception must not leave the thread: it would end the program.
            std::optional<Result> result;
            bool outOfMemory = false;
            try {
                result = m_compute(request, stop);
            } catch (const std::bad_alloc&) {
                outOfMemory = true;
            }

            lock.lock();
            if ((!result && !outOfMemory) || generation != m_generation) {
                continue;  // stopped, or a newer request is already waiting
            }
            m_finished = std::move(result);
            m_outOfMemory = outOfMemory;
            m_finishedGeneration = generation;
            if (m_ready) {
                lock.unlock();
                m_ready();
                lock.lock();
            }
        }
    }

    const Compute m_compute;
    const std::function<void()> m_ready;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_closing = false;
    std::uint64_t m_generation = 0;
    std::optional<Request> m_pending;
    compat::stop_source m_running;
    std::optional<Result> m_finished;
    bool m_outOfMemory = false;
    std::uint64_t m_finishedGeneration = 0;
    std::thread m_thread;  // last: starts once everything above exists
};

}  // namespace tarvel
