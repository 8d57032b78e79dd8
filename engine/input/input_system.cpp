#include "engine/input/input_system.h"

#include <limits>

namespace tf {

void InputSystem::run_step(FrameStep step, Runtime& rt) {
  if (step == FrameStep::Input) {
    input_.begin_frame();
    // What a touch sets in a script is not always a field: the frame that took one is not still.
    if (input_.pointer_pressed() || input_.pointer_released() || input_.pointer_cancelled() || input_.back_pressed())
      rt.note_unseen_change();
  } else if (step == FrameStep::PointerHandlers) dispatch_.run(rt, input_);
}

double InputSystem::next_change(const Runtime&) const {
  if (input_.pointer_held() || input_.pending_events() > 0) return 0;
  return std::numeric_limits<double>::infinity();
}

}  // namespace tf
