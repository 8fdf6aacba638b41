#include "explorer_job.h"

#include <utility>

namespace tarvel {

ExplorerJob::ExplorerJob(std::function<void()> ready)
    : m_ready(std::move(ready)), m_thread([this] { Run(); }) {}

ExplorerJob::~ExplorerJob() {
    {
        std::lock_guard lock(m_mutex);
        m_closing = true;
        m_running.request_stop();
    }
    m_wake.notify_one();
    m_thread.join();
}

void ExplorerJob::Submit(const ExplorerRequest& request) {
    {
        std::lock_guard lock(m_mutex);
        ++m_generation;
        m_pending = request;
        m_running.request_stop();
    }
    m_wake.notify_one();
}

std::optional<ExplorerFrame> ExplorerJob::Take() {
    std::lock_guard lock(m_mutex);
    if (!m_finished || m_finishedGeneration != m_generation) {
        return std::nullopt;
    }
    std::optional<ExplorerFrame> frame = std::move(m_finished);
    m_finished.reset();
    return frame;
}

void ExplorerJob::Run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_closing || m_pending.has_value(); });
        if (m_closing) {
            return;
        }
        const ExplorerRequest request = *m_pending;
        m_pending.reset();
        const std::uint64_t generation = m_generation;
        m_running = std::stop_source();
        // Made under the lock, so Submit and the destructor always stop the
        // computation about to run.
        const std::stop_token stop = m_running.get_token();
        lock.unlock();

        std::optional<ExplorerFrame> frame = ComputeExplorerFrame(request, stop);

        lock.lock();
        if (!frame || generation != m_generation) {
            continue;
        }
        m_finished = std::move(frame);
        m_finishedGeneration = generation;
        if (m_ready) {
            lock.unlock();
            m_ready();
            lock.lock();
        }
    }
}

}  // namespace tarvel
