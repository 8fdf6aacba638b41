// The worker both jobs share, with a computation the test scripts: one that
// runs until it is stopped, one that runs out of memory, one that answers at
// once.
#include "newest_wins_worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <thread>

#include "one_shot_gate.h"
#include "std_compat.h"

namespace tarvel {
namespace {

// Requests the scripted computation knows.
constexpr int kUntilStopped = -1;
constexpr int kOutOfMemory = -2;

class NewestWinsWorkerTest : public testing::Test {
  protected:
    using Worker = NewestWinsWorker<int, int>;

    // The computation: kUntilStopped runs until its stop is requested and
    // then gives nothing; kOutOfMemory throws; any other request n answers
    // 10 n at once.
    std::optional<int> Compute(int request, compat::stop_token stop) {
        if (request == kOutOfMemory) {
            throw std::bad_alloc();
        }
        if (request == kUntilStopped) {
            m_begun.Open();
            while (!stop.stop_requested()) {
                std::this_thread::yield();
            }
            ++m_stopped;
            return std::nullopt;
        }
        return request * 10;
    }

    // Waits for a ready notice.
    void WaitForNotice() {
        std::unique_lock lock(m_mutex);
        m_ready.wait(lock, [this] { return m_notices > 0; });
        --m_notices;
    }

    OneShotGate m_begun;
    std::atomic<int> m_stopped{0};
    std::mutex m_mutex;
    std::condition_variable m_ready;
    int m_notices = 0;
    std::unique_ptr<Worker> m_worker = std::make_unique<Worker>(
        [this](int request, compat::stop_token stop) { return Compute(request, stop); },
        [this] {
            {
                std::lock_guard lock(m_mutex);
                ++m_notices;
            }
            m_ready.notify_one();
        });
};

TEST_F(NewestWinsWorkerTest, ANewerRequestStopsTheOneInProgressAndIsAnswered) {
    EXPECT_EQ(m_worker->Submit(kUntilStopped), 1u);
    m_begun.Wait();
    EXPECT_EQ(m_worker->Submit(4), 2u);
    WaitForNotice();
    EXPECT_EQ(m_worker->Take(), 40);
    EXPECT_EQ(m_worker->Take(), std::nullopt) << "taken twice";
    EXPECT_EQ(m_stopped.load(), 1);
}

TEST_F(NewestWinsWorkerTest, ACancelMidWorkStopsItAndTheNextRequestIsAnswered) {
    m_worker->Submit(kUntilStopped);
    m_begun.Wait();
    m_worker->Cancel();
    m_worker->Submit(7);
    WaitForNotice();
    EXPECT_EQ(m_stopped.load(), 1);
    EXPECT_EQ(m_worker->Take(), 70);
}

TEST_F(NewestWinsWorkerTest, AFinishedResultIsWithheldOnceANewerRequestCame) {
    m_worker->Submit(3);
    WaitForNotice();
    m_worker->Submit(kUntilStopped);
    EXPECT_EQ(m_worker->Take(), std::nullopt);
    EXPECT_FALSE(m_worker->TakeOutOfMemory());
}

TEST_F(NewestWinsWorkerTest, OutOfMemoryIsSaidOnceAndTheThreadGoesOn) {
    m_worker->Submit(kOutOfMemory);
    WaitForNotice();
    EXPECT_EQ(m_worker->Take(), std::nullopt);
    EXPECT_TRUE(m_worker->TakeOutOfMemory());
    EXPECT_FALSE(m_worker->TakeOutOfMemory()) << "taken twice";

    m_worker->Submit(5);
    WaitForNotice();
    EXPECT_FALSE(m_worker->TakeOutOfMemory());
    EXPECT_EQ(m_worker->Take(), 50);
}

TEST_F(NewestWinsWorkerTest, OutOfMemoryOfAnOlderRequestIsNotSaid) {
    m_worker->Submit(kOutOfMemory);
    WaitForNotice();
    m_worker->Submit(kUntilStopped);
    EXPECT_FALSE(m_worker->TakeOutOfMemory());
}

TEST_F(NewestWinsWorkerTest, DestroyedWhileComputing) {
    // The destructor stops and joins, or the test never ends.
    m_worker->Submit(kUntilStopped);
    m_begun.Wait();
    m_worker.reset();
    EXPECT_EQ(m_stopped.load(), 1);
}

}  // namespace
}  // namespace tarvel
