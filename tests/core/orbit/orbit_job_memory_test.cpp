// The orbit and explorer jobs when memory runs out: the computation ends, the
// orbit job says so, the explorer's drops the frame, and the program goes on. A test program of its
// own: it replaces the global allocation functions (fail_on_cue_allocator.h).
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <new>

#include "explorer_job.h"
#include "fail_on_cue_allocator.h"
#include "orbit_diagram.h"
#include "orbit_job.h"

namespace tarvel {
namespace {

// 4096 x 4096 pixels: 64 MB of counts, within the cap, beyond what the test
// lets the allocator give.
constexpr std::size_t kFailFrom = std::size_t{32} << 20;
const OrbitRequest kLarge{kDefaultOrbitView, 4096, 4096, 0.9, 10, 10};
const OrbitRequest kSmall{kDefaultOrbitView, 40, 30, 0.9, 10, 10};

class OrbitMemoryTest : public testing::Test {
  protected:
    void SetUp() override { g_failFrom.store(kFailFrom); }
    void TearDown() override { g_failFrom.store(0); }
};

TEST_F(OrbitMemoryTest, ComputingThrowsBadAllocOnTheCallersThread) {
    ASSERT_TRUE(IsValidOrbitRequest(kLarge));
    EXPECT_THROW(ComputeOrbitDiagram(kLarge, {}, 2), std::bad_alloc);
    EXPECT_TRUE(ComputeOrbitDiagram(kSmall, {}, 2).has_value());
}

TEST_F(OrbitMemoryTest, TheJobEndsTheComputationAndSaysSo) {
    std::mutex mutex;
    std::condition_variable wake;
    int notices = 0;
    OrbitJob job(
        [&] {
            {
                std::lock_guard lock(mutex);
                ++notices;
            }
            wake.notify_one();
        },
        2);
    const auto waitForNotice = [&] {
        std::unique_lock lock(mutex);
        wake.wait(lock, [&] { return notices > 0; });
        --notices;
    };

    job.Submit(kLarge);
    waitForNotice();
    EXPECT_FALSE(job.Take().has_value());
    EXPECT_TRUE(job.TakeOutOfMemory());
    EXPECT_FALSE(job.TakeOutOfMemory()) << "taken twice";

    // The job goes on with the next request.
    job.Submit(kSmall);
    waitForNotice();
    EXPECT_FALSE(job.TakeOutOfMemory());
    const auto diagram = job.Take();
    ASSERT_TRUE(diagram.has_value());
    EXPECT_EQ(diagram->request, kSmall);
}

TEST_F(OrbitMemoryTest, TheExplorerJobDropsTheFrameAndGoesOn) {
    std::mutex mutex;
    std::condition_variable wake;
    int notices = 0;
    ExplorerJob job([&] {
        {
            std::lock_guard lock(mutex);
            ++notices;
        }
        wake.notify_one();
    });
    const auto waitForNotice = [&] {
        std::unique_lock lock(mutex);
        wake.wait(lock, [&] { return notices > 0; });
        --notices;
    };
    ExplorerRequest request;
    request.state = {3.8, 0.9, 1, 100};

    // Its sequence of some 101,000 values (808 KB) is more than is given: the
    // frame ends there, and the thread with it would end the program.
    g_failFrom.store(std::size_t{512} << 10);
    job.Submit(request);
    waitForNotice();
    EXPECT_FALSE(job.Take().has_value());

    g_failFrom.store(0);
    request.state.r = 3.7;
    job.Submit(request);
    waitForNotice();
    const auto frame = job.Take();
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->request, request);
}

}  // namespace
}  // namespace tarvel
