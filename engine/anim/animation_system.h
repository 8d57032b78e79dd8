// engine/anim/animation_system.h — the frame's Animation step: advances every running Animator of
// the scene (and of the survivors) once, in scene order, by the frame time. Animators whose objects
// appear, are shown or are created during the step start in the next frame; one hidden or
// destroyed by an earlier animator's event is skipped. Owns the ControllerLibrary.
#pragma once

#include "engine/anim/controller_library.h"
#include "engine/core/runtime.h"

namespace tf {

class AnimationSystem : public FrameSystem {
 public:
  /// `files` and `rt` must outlive the system (the runtime owns it once installed).
  AnimationSystem(const AssetFiles& files, Runtime& rt) : controllers_(files, rt) {}

  void run_step(FrameStep step, Runtime& rt) override;
  /// The soonest change of a running animator (Animator::next_change).
  double next_change(const Runtime& rt) const override;
  /// Moves every running animator's clock on; nothing falls due on the way (see Runtime::skip_time).
  void skip_time(Runtime& rt, double seconds) override;
  /// The controllers read so far; valid as long as the system.
  ControllerLibrary& controllers() { return controllers_; }

 private:
  ControllerLibrary controllers_;
};

}  // namespace tf
