// The orbit job when memory runs out: the computation ends, the job says so,
// and the program goes on. This program replaces the global allocation
// functions so that a large allocation can be made to fail on cue; it is a
// test program of its own, so that no other test shares them.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <new>

#include "orbit_diagram.h"
#include "orbit_job.h"

namespace {

// Allocations of at least this many bytes fail; 0: none does.
std::atomic<std::size_t> g_failFrom{0};

void* Allocate(std::size_t size) {
    const std::size_t failFrom = g_failFrom.load();
    if (failFrom != 0 && size >= failFrom) {
        throw std::bad_alloc();
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

}  // namespace

// Every form the engine and the test framework use is replaced, so that each
// allocation and its release go through malloc and free alike.
void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}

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

}  // namespace
}  // namespace tarvel
