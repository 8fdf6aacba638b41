/*
 * Wraps ComputeOrbitDiagram as the worker's task, with one thread count and progress callback
 * shared by successive requests.
 */
#include "orbit_job.h"

#include <utility>

#include "std_compat.h"

namespace tarvel {

OrbitJob::OrbitJob(std::function<void()> ready, int threads, OrbitProgress progress)
    : m_worker(
          [threads, progress = std::move(progress)](const OrbitRequest& request,
                                                    compat::stop_token stop) {
              // Only the token is moved: later requests use progress again.
              return ComputeOrbitDiagram(request, std::move(stop), threads, progress);
          },
          std::move(ready)) {}

}  // namespace tarvel
