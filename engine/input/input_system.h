// engine/input/input_system.h — the input module's frame system: the Input step (platform events
// → pointer state, back key, resizes, background, quit) and the PointerHandlers step (per-object
// press, drag, release, tap by hit test).
#pragma once

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/input/pointer_dispatch.h"
#include "engine/platform/platform.h"

namespace tf {

class InputSystem : public FrameSystem {
 public:
  /// `rt` and `platform` must outlive the system (the runtime owns it once installed).
  InputSystem(Runtime& rt, Platform& platform) : input_(rt, &platform) {}

  void run_step(FrameStep step, Runtime& rt) override;
  /// 0 while the pointer is held (drags are heard every frame) or events wait; else infinity.
  double next_change(const Runtime& rt) const override;

  /// The pointer and keys as scripts read them (also the service `rt.service<Input>()`).
  Input& input() { return input_; }
  const Input& input() const { return input_; }
  PointerDispatch& pointer_dispatch() { return dispatch_; }

 private:
  Input input_;
  PointerDispatch dispatch_;
};

}  // namespace tf
