#include "explorer_job.h"

#include <utility>

namespace tarvel {

ExplorerJob::ExplorerJob(std::function<void()> ready)
    : m_worker([](const ExplorerRequest& request,
                  std::stop_token stop) { return ComputeExplorerFrame(request, std::move(stop)); },
               std::move(ready)) {}

}  // namespace tarvel
