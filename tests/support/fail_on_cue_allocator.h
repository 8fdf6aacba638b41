#pragma once
// Replaces the global allocation functions so that a large allocation can be
// made to fail on cue. Include it in one source file of a test program of its
// own, so that no other test shares them.

#include <atomic>
#include <cstdlib>
#include <new>

namespace tarvel {
// Allocations of at least this many bytes fail; 0: none does.
inline std::atomic<std::size_t> g_failFrom{0};
}  // namespace tarvel

namespace {

void* Allocate(std::size_t size) {
    const std::size_t failFrom = tarvel::g_failFrom.load();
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
