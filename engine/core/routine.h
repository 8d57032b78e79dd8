// engine/core/routine.h — timed routines as C++20 coroutines.
//
//   Routine Blink(ObjectRef star) {
//     star.set_active(true);
//     co_await wait(1.3f);      // seconds of game time
//     star.set_active(false);
//   }
//   runtime().start_routine(*this, Blink(star));
//
// A routine runs synchronously up to its first wait. `wait(0)` and `next_frame()` resume in the
// next frame's routine step. A routine ends with its owner: when the owning component's object is
// destroyed or deactivated, the routine is dropped at that moment and never resumes.
#pragma once

#include <cstdint>
#include <exception>

#include "engine/core/coroutine_compat.h"

namespace tf {

class Runtime;

class Routine {
 public:
  struct promise_type {
    double wake_time = 0;     // resume when the runtime's time reaches this
    uint64_t wake_after = 0;  // ... and the frame count has passed this
    Runtime* runtime = nullptr;  // the runtime that runs it (set by Runtime::start_routine)
    Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  /// Hands the coroutine over (to the runtime's routine list).
  Handle release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

/// The awaitable of `wait` and `next_frame`.
struct WaitFor {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

/// Suspends the routine for `seconds` of game time (at least until the next frame).
inline WaitFor wait(float seconds) { return WaitFor{seconds}; }
/// Suspends the routine until the next frame.
inline WaitFor next_frame() { return WaitFor{0}; }

}  // namespace tf
