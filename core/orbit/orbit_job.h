#pragma once
// The orbit diagram computed off the caller's thread: each request cancels the
// one in progress, and only a diagram that answers the newest request is ever
// handed out. A computation that runs out of memory ends there and says so;
// the program goes on. The window drives it; it knows nothing of the window.

#include <cstdint>
#include <functional>
#include <optional>

#include "newest_wins_worker.h"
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
    // The destructor stops the computation in progress and waits for the
    // job's thread.

    // Starts `request`, cancelling anything earlier. Returns its generation.
    std::uint64_t Submit(const OrbitRequest& request) { return m_worker.Submit(request); }
    // Cancels the request in progress and any waiting one.
    void Cancel() { m_worker.Cancel(); }
    // The finished diagram of the newest request, taken out; nothing when it
    // is not finished yet, was already taken, or a newer request came since.
    std::optional<OrbitDiagram> Take() { return m_worker.Take(); }
    // True, once, when the newest request's computation ran out of memory.
    bool TakeOutOfMemory() { return m_worker.TakeOutOfMemory(); }

  private:
    NewestWinsWorker<OrbitRequest, OrbitDiagram> m_worker;
};

}  // namespace tarvel
