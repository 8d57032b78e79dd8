#include "engine/input/input_system.h"

namespace tf {

void InputSystem::run_step(FrameStep step, Runtime& rt) {
  if (step == FrameStep::Input) input_.begin_frame();
  else if (step == FrameStep::PointerHandlers) dispatch_.run(rt, input_);
}

}  // namespace tf
