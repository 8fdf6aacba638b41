#pragma once
// The orbit diagram computed off the caller's thread: each request cancels the
// one in progress, and only a diagram that answers the newest request is ever
// handed out. A computation that runs out of memory ends there and says so;
// the program goes on. The window drives it; it knows nothing of the window.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

#include "orbit_diagram.h"

namespace tarvel {

class OrbitJob {
  public:
    // `ready` runs on the job's thread whenever the newest request's
    // computation has ended, with a diagram or out of memory; it should only
    // tell the owner's thread to call Take() and TakeOutOfMemory() (a queued
    // call, a posted event). `threads` and `progress` as ComputeOrbitDiagram.
    explicit OrbitJob(std::function<void()> ready = {}, int threads = 0,
                      OrbitProgress progress = {});
    // Stops the computation in progress and waits for the job's thread.
    ~OrbitJob();
    OrbitJob(const OrbitJob&) = delete;
    OrbitJob& operator=(const OrbitJob&) = delete;

    // Starts `request`, cancelling anything earlier. Returns its generation.
    std::uint64_t Submit(const OrbitRequest& request);
    // Cancels the request in progress and any waiting one.
    void Cancel();
    // The finished diagram of the newest request, taken out; nothing when it
    // is not finished yet, was already taken, or a newer request came since.
    std::optional<OrbitDiagram> Take();
    // True, once, when the newest request's computation ran out of memory.
    bool TakeOutOfMemory();

  private:
    void Run();

    const std::function<void()> m_ready;
    const int m_threads;
    const OrbitProgress m_progress;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_closing = false;
    std::uint64_t m_generation = 0;
    std::optional<OrbitRequest> m_pending;
    std::stop_source m_running;
    std::optional<OrbitDiagram> m_finished;
    bool m_outOfMemory = false;
    std::uint64_t m_finishedGeneration = 0;
    std::thread m_thread;  // last: starts once everything above exists
};

}  // namespace tarvel
