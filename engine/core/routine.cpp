#include "engine/core/routine.h"

#include "engine/core/runtime.h"

namespace tf {

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void WaitFor::await_suspend(Routine::Handle h) const noexcept {
  // The routine's own runtime, whichever is current (several may run side by side).
  Runtime* rt = h.promise().runtime;
  h.promise().wake_time = rt->time() + seconds;
  h.promise().wake_after = rt->frame_count();
}

}  // namespace tf
