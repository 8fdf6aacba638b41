#pragma once
// The explorer's frames computed off the caller's thread: each request
// replaces the one waiting and stops the one in progress, and only the frame
// of the newest request is handed out. A frame that runs out of memory is
// dropped and the thread goes on. The window drives it.

#include <functional>
#include <optional>

#include "explorer_model.h"
#include "newest_wins_worker.h"

namespace tarvel {

class ExplorerJob {
  public:
    // `ready` runs on the job's thread when the newest request's frame is
    // finished; it should only tell the owner's thread to call Take().
    explicit ExplorerJob(std::function<void()> ready = {});
    // The destructor stops the computation in progress and waits for the
    // job's thread.

    void Submit(const ExplorerRequest& request) { m_worker.Submit(request); }
    // Stops the request in progress and drops any waiting one.
    void Cancel() { m_worker.Cancel(); }
    // The newest request's frame, taken out; nothing when it is not finished
    // yet, was taken already, or a newer request came since.
    std::optional<ExplorerFrame> Take() { return m_worker.Take(); }

  private:
    NewestWinsWorker<ExplorerRequest, ExplorerFrame> m_worker;
};

}  // namespace tarvel
