#include "orbit_job.h"

#include <new>
#include <utility>

namespace tarvel {

OrbitJob::OrbitJob(std::function<void()> ready, int threads, OrbitProgress progress)
    : m_ready(std::move(ready)),
      m_threads(threads),
      m_progress(std::move(progress)),
      m_thread([this] { Run(); }) {}

OrbitJob::~OrbitJob() {
    {
        std::lock_guard lock(m_mutex);
        m_closing = true;
        m_running.request_stop();
    }
    m_wake.notify_one();
    m_thread.join();
}

std::uint64_t OrbitJob::Submit(const OrbitRequest& request) {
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

void OrbitJob::Cancel() {
    std::lock_guard lock(m_mutex);
    ++m_generation;
    m_pending.reset();
    m_running.request_stop();
}

std::optional<OrbitDiagram> OrbitJob::Take() {
    std::lock_guard lock(m_mutex);
    if (!m_finished || m_finishedGeneration != m_generation) {
        return std::nullopt;
    }
    std::optional<OrbitDiagram> diagram = std::move(m_finished);
    m_finished.reset();
    return diagram;
}

bool OrbitJob::TakeOutOfMemory() {
    std::lock_guard lock(m_mutex);
    if (!m_outOfMemory || m_finishedGeneration != m_generation) {
        return false;
    }
    m_outOfMemory = false;
    return true;
}

void OrbitJob::Run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_closing || m_pending.has_value(); });
        if (m_closing) {
            return;
        }
        const OrbitRequest request = *m_pending;
        m_pending.reset();
        const std::uint64_t generation = m_generation;
        m_running = std::stop_source();
        // Made under the lock, so Submit, Cancel and the destructor always
        // stop the computation that is about to run.
        const std::stop_token stop = m_running.get_token();
        lock.unlock();

        // An exception must not leave the thread: it would end the program.
        std::optional<OrbitDiagram> diagram;
        bool outOfMemory = false;
        try {
            diagram = ComputeOrbitDiagram(request, stop, m_threads, m_progress);
        } catch (const std::bad_alloc&) {
            outOfMemory = true;
        }

        lock.lock();
        if ((!diagram && !outOfMemory) || generation != m_generation) {
            continue;  // cancelled, or a newer request is already waiting
        }
        m_finished = std::move(diagram);
        m_outOfMemory = outOfMemory;
        m_finishedGeneration = generation;
        if (m_ready) {
            lock.unlock();
            m_ready();
            lock.lock();
        }
    }
}

}  // namespace tarvel
