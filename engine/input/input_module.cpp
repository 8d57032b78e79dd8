/*
 * Creates the input system once per runtime and publishes its pointer state as a service.
 */
#include "engine/input/input_module.h"

#include <memory>

#include "engine/render/screen.h"

namespace tf {

void register_input_classes() {}

InputSystem& install_input(Runtime& rt, Platform& platform) {
  // A repeated call ends here, ignoring its platform and leaving the screen size alone.
  if (auto* installed = rt.service<InputSystem>()) return *installed;
  auto& system = rt.install(std::make_unique<InputSystem>(rt, platform), {FrameStep::Input, FrameStep::PointerHandlers});
  rt.set_service<Input>(&system.input());
  if (auto* screen = rt.service<Screen>()) screen->set_size(platform.screen_width(), platform.screen_height(), platform.pixels_per_mm());
  return system;
}

}  // namespace tf
