/*
 * Runs an ExplorerJob against a test that sleeps on a condition variable: the job's callback
 * counts a notice under the mutex, and WaitAndTake spends one notice per Take until a frame comes.
 * The job is the last member, so it is built after and destroyed before the mutex, the condition
 * variable and the counter its callback uses.
 */
#include "explorer_job.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

namespace tarvel {
namespace {

// A job whose ready notices wake the test, as a posted event wakes the window.
class ExplorerJobTest : public testing::Test {
  protected:
    // Waits for notices until one brings a frame.
    std::optional<ExplorerFrame> WaitAndTake() {
        for (;;) {
            std::unique_lock lock(m_mutex);
            m_ready.wait(lock, [this] { return m_notices > 0; });
            --m_notices;
            // Released before Take, so that the callback can take this mutex while the test is
            // inside the job.
            lock.unlock();
            if (auto frame = m_job->Take()) {
                return frame;
            }
        }
    }

    static ExplorerRequest At(double r, int n = 100) {
        ExplorerRequest request;
        request.state = {r, 0.9, 1, n};
        return request;
    }

    std::mutex m_mutex;
    std::condition_variable m_ready;
    int m_notices = 0;
    std::unique_ptr<ExplorerJob> m_job = std::make_unique<ExplorerJob>([this] {
        {
            std::lock_guard lock(m_mutex);
            ++m_notices;
        }
        m_ready.notify_one();
    });
};

TEST_F(ExplorerJobTest, OnlyTheNewestRequestIsHandedOut) {
    for (int i = 0; i <= 100; ++i) {
        m_job->Submit(At(3 + i * 0.01, kExplorerMaxN));
    }
    const auto frame = WaitAndTake();
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->request, At(3 + 100 * 0.01, kExplorerMaxN));
    // kExplorerMaxN steps and x(0).
    EXPECT_EQ(frame->series.size(), 100001u);
    EXPECT_FALSE(m_job->Take().has_value()) << "taken twice";
}

TEST_F(ExplorerJobTest, ClosingMidComputationIsSafe) {
    for (int i = 0; i < 20; ++i) {
        m_job->Submit(At(3.5 + i * 0.001, kExplorerMaxN));
    }
    m_job.reset();
    SUCCEED();
}

}  // namespace
}  // namespace tarvel
