#pragma once
// What a window that shows computed pictures keeps of its requests: the one on
// screen, the one on its way, and what a new wish does with them. The newest
// wish wins: a wish for what is on screen cancels whatever is on its way (it
// would replace the right picture by a wrong one), a wish for what is on its
// way waits for it, and any other wish is submitted, replacing the one on its
// way. An answer is shown only when it is the one on its way. The orbit
// diagram and the explorer keep their pictures through this, on their
// NewestWinsWorker's jobs; it knows nothing of threads or windows.

#include <functional>
#include <optional>
#include <utility>

namespace tarvel {

template <class Request, class Result>
class NewestRequest {
  public:
    using Submit = std::function<void(const Request&)>;
    using Cancel = std::function<void()>;

    // `submit` starts a computation, replacing any earlier one; `cancel` stops
    // the one in progress and drops any waiting one.
    NewestRequest(Submit submit, Cancel cancel)
        : m_submit(std::move(submit)), m_cancel(std::move(cancel)) {}

    // `request` is wanted on screen. True when that submitted it.
    bool Want(const Request& request) {
        if (m_shownRequest && *m_shownRequest == request) {
            Stop();
            return false;
        }
        if (m_inFlight && *m_inFlight == request) {
            return false;
        }
        m_inFlight = request;
        m_submit(request);
        return true;
    }

    // Nothing is wanted any more (the window closed, or there is nothing to
    // compute): what is on its way is cancelled; what is shown stays.
    void Stop() {
        if (m_inFlight) {
            m_inFlight.reset();
            m_cancel();
        }
    }

    // The job's answer to `request`: it goes on screen when it is the one on
    // its way; otherwise it is dropped and false returned.
    bool Arrive(const Request& request, Result result) {
        if (!(m_inFlight && *m_inFlight == request)) {
            return false;
        }
        m_inFlight.reset();
        m_shownRequest = request;
        m_shown = std::move(result);
        return true;
    }

    // The computation on its way ended without an answer (say, out of
    // memory): nothing is on its way, and what was shown stays.
    void Fail() { m_inFlight.reset(); }

    const std::optional<Result>& Shown() const { return m_shown; }
    // The request the shown result answers.
    const std::optional<Request>& ShownRequest() const { return m_shownRequest; }
    const std::optional<Request>& InFlight() const { return m_inFlight; }
    bool Computing() const { return m_inFlight.has_value(); }

  private:
    const Submit m_submit;
    const Cancel m_cancel;
    std::optional<Request> m_inFlight;
    std::optional<Request> m_shownRequest;
    std::optional<Result> m_shown;
};

}  // namespace tarvel
