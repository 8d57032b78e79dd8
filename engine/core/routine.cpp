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
  Runtime* rt = Runtime::current();
  h.promise().wake_time = rt->time() + seconds;
  h.promise().wake_after = rt->frame_count();
}

}  // namespace tf
