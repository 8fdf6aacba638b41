#pragma once
// The pieces of the C++20 library that libc++ 13 lacks (emscripten 3.1.6,
// the WebAssembly build), under std's own names in namespace tarvel::compat:
// std's where the library has them (libstdc++, MinGW-w64, a newer libc++), a
// small stand-in where it does not. Each piece is guarded by the library's
// own feature macro, so a library that has it compiles exactly as it would
// without this header.
//   compat::bit_cast                      std::bit_cast (the compiler's builtin)
//   compat::stop_token, compat::stop_source   std's, without stop callbacks
//   compat::jthread                       std::jthread: joins when destroyed;
//                                         the function gets no stop token
//   compat::to_chars, compat::from_chars  std's, with the floating-point
//                                         overloads (float, double, long double;
//                                         not chars_format::hex)

#include <charconv>
#include <version>

#if defined(__cpp_lib_bit_cast)
#include <bit>
#else
#include <type_traits>
#endif

#if defined(__cpp_lib_jthread)
#include <stop_token>
#include <thread>
#else
#include <atomic>
#include <memory>
#include <thread>
#include <utility>
#endif

namespace tarvel::compat {

#if defined(__cpp_lib_bit_cast)
using std::bit_cast;
#else
template <class To, class From>
requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
         std::is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
#endif

#if defined(__cpp_lib_jthread)
using std::jthread;
using std::stop_source;
using std::stop_token;
#else
class stop_source;

class stop_token {
  public:
    stop_token() noexcept = default;
    [[nodiscard]] bool stop_requested() const noexcept {
        return m_stopped && m_stopped->load(std::memory_order_acquire);
    }
    [[nodiscard]] bool stop_possible() const noexcept { return m_stopped != nullptr; }

  private:
    friend class stop_source;
    explicit stop_token(std::shared_ptr<const std::atomic<bool> > stopped) noexcept
        : m_stopped(std::move(stopped)) {}
    std::shared_ptr<const std::atomic<bool> > m_stopped;
};

class stop_source {
  public:
    stop_source() : m_stopped(std::make_shared<std::atomic<bool> >(false)) {}
    [[nodiscard]] stop_token get_token() const noexcept { return stop_token(m_stopped); }
    [[nodiscard]] bool stop_requested() const noexcept {
        return m_stopped && m_stopped->load(std::memory_order_acquire);
    }
    // True for the request that stopped it, as std's.
    bool request_stop() noexcept {
        return m_stopped && !m_stopped->exchange(true, std::memory_order_acq_rel);
    }

  private:
    std::shared_ptr<std::atomic<bool> > m_stopped;
};

class jthread {
  public:
    jthread() noexcept = default;
    template <class Function, class... Args>
    explicit jthread(Function&& function, Args&&... args)
        : m_thread(std::forward<Function>(function), std::forward<Args>(args)...) {}
    jthread(jthread&&) noexcept = default;
    jthread& operator=(jthread&& other) noexcept {
        if (m_thread.joinable()) {
            m_thread.join();
        }
        m_thread = std::move(other.m_thread);
        return *this;
    }
    ~jthread() {
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }
    [[nodiscard]] bool joinable() const noexcept { return m_thread.joinable(); }
    void join() { m_thread.join(); }

  private:
    std::thread m_thread;
};
#endif

using std::from_chars;
using std::to_chars;
#if !defined(__cpp_lib_to_chars)
// Written by the C library's printf and read by its strtod in the "C"
// locale's form whatever the locale, and as std's: shortest round trip
// without a precision, "inf" and "nan", no leading '+' or white space.
std::to_chars_result to_chars(char* first, char* last, float value);
std::to_chars_result to_chars(char* first, char* last, double value);
std::to_chars_result to_chars(char* first, char* last, long double value);
std::to_chars_result to_chars(char* first, char* last, float value, std::chars_format format,
                              int precision);
std::to_chars_result to_chars(char* first, char* last, double value, std::chars_format format,
                              int precision);
std::to_chars_result to_chars(char* first, char* last, long double value, std::chars_format format,
                              int precision);
std::from_chars_result from_chars(const char* first, const char* last, float& value,
                                  std::chars_format format = std::chars_format::general);
std::from_chars_result from_chars(const char* first, const char* last, double& value,
                                  std::chars_format format = std::chars_format::general);
std::from_chars_result from_chars(const char* first, const char* last, long double& value,
                                  std::chars_format format = std::chars_format::general);
#endif

}  // namespace tarvel::compat
