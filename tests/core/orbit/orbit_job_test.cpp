#include "orbit_job.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <optional>

namespace tarvel {
namespace {

// A job whose ready notices wake the test, as a posted event would wake the
// window.
class OrbitJobTest : public testing::Test {
  protected:
    // Waits for a ready notice and takes the diagram.
    std::optional<OrbitDiagram> WaitAndTake() {
        std::unique_lock lock(m_mutex);
        m_ready.wait(lock, [this] { return m_notices > 0; });
        --m_notices;
        return m_job.Take();
    }

    static OrbitRequest Small(int width) { return {kDefaultOrbitView, width, 20, 0.9, 100, 100}; }
    // Hours of work unless it is cancelled.
    static OrbitRequest Endless() {
        return {kDefaultOrbitView, 1200, 700, 0.9, kOrbitMaxIterations, kOrbitMaxIterations};
    }

    std::mutex m_mutex;
    std::condition_variable m_ready;
    int m_notices = 0;
    OrbitJob m_job{[this] {
                       {
                           std::lock_guard lock(m_mutex);
                           ++m_notices;
                       }
                       m_ready.notify_one();
                   },
                   2};
};

TEST_F(OrbitJobTest, OnlyTheNewestRequestIsShown) {
    m_job.Submit(Endless());
    for (int width = 1; width <= 50; ++width) {
        m_job.Submit(Small(width));
    }
    const auto diagram = WaitAndTake();
    ASSERT_TRUE(diagram.has_value());
    EXPECT_EQ(diagram->request, Small(50));
    EXPECT_FALSE(m_job.Take().has_value()) << "taken twice";
}

TEST_F(OrbitJobTest, ARequestAfterACancelIsAnswered) {
    m_job.Submit(Endless());
    m_job.Cancel();
    m_job.Submit(Small(7));
    const auto diagram = WaitAndTake();
    ASSERT_TRUE(diagram.has_value());
    EXPECT_EQ(diagram->request, Small(7));
}

TEST_F(OrbitJobTest, AFinishedDiagramIsWithheldOnceANewerRequestCame) {
    m_job.Submit(Small(3));
    {
        std::unique_lock lock(m_mutex);
        m_ready.wait(lock, [this] { return m_notices > 0; });
        --m_notices;
    }
    m_job.Submit(Endless());
    EXPECT_FALSE(m_job.Take().has_value());
}

TEST(OrbitJob, DestroyedWhileComputing) {
    // Closing the window mid-computation: the destructor stops and joins.
    OrbitJob job;
    job.Submit({kDefaultOrbitView, 1200, 700, 0.9, kOrbitMaxIterations, kOrbitMaxIterations});
}

}  // namespace
}  // namespace tarvel
