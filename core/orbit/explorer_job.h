#pragma once
// The explorer's frames computed off the caller's thread: each request
// replaces the one waiting and stops the one in progress, and only the frame
// of the newest request is handed out. The window drives it.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

#include "explorer_model.h"

namespace tarvel {

class ExplorerJob {
  public:
    // `ready` runs on the job's thread when the newest request's frame is
    // finished; it should only tell the owner's thread to call Take().
    explicit ExplorerJob(std::function<void()> ready = {});
    // Stops the computation in progress and waits for the job's thread.
    ~ExplorerJob();
    ExplorerJob(const ExplorerJob&) = delete;
    ExplorerJob& operator=(const ExplorerJob&) = delete;

    void Submit(const ExplorerRequest& request);
    // The newest request's frame, taken out; nothing when it is not finished
    // yet, was taken already, or a newer request came since.
    std::optional<ExplorerFrame> Take();

  private:
    void Run();

    const std::function<void()> m_ready;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_closing = false;
    std::uint64_t m_generation = 0;
    std::optional<ExplorerRequest> m_pending;
    std::stop_source m_running;
    std::optional<ExplorerFrame> m_finished;
    std::uint64_t m_finishedGeneration = 0;
    std::thread m_thread;  // last: starts once everything above exists
};

}  // namespace tarvel
