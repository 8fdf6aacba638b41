#include "orbit_job.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <optional>

#include "orbit_test_support.h"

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
    // Opens once the first request's computation has done some work.
    WorkBegun m_begun{4};
    OrbitJob m_job{[this] {
                       {
                           std::lock_guard lock(m_mutex);
                           ++m_notices;
                       }
                       m_ready.notify_one();
                   },
                   2, m_begun.Hook()};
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

TEST_F(OrbitJobTest, ARequestAfterACancelMidWorkIsAnswered) {
    m_job.Submit(Endless());
    m_begun.Wait();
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
    // Closing the window mid-computation: the destructor stops and joins, or
    // the test never ends.
    WorkBegun begun(4);
    {
        OrbitJob job({}, 2, begun.Hook());
        job.Submit({kDefaultOrbitView, 1200, 700, 0.9, kOrbitMaxIterations, kOrbitMaxIterations});
        begun.Wait();
    }
    EXPECT_GE(begun.Slices(), 4);
}

}  // namespace
}  // namespace tarvel
