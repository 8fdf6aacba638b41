/*
 * Runs ComputeExplorerFrame on the newest-wins worker, handing it the stop token so that an
 * outdated computation can end early.
 */
#include "explorer_job.h"

#include <utility>

#include "std_compat.h"

namespace tarvel {

ExplorerJob::ExplorerJob(std::function<void()> ready)
    : m_worker(
          [](const ExplorerRequest& request, compat::stop_token stop) {
              return ComputeExplorerFrame(request, std::move(stop));
          },
          std::move(ready)) {}

}  // namespace tarvel
