// engine/input/input_module.h — the input module's entry point: touch and mouse as one pointer
// (position in pixels from the bottom-left, held, pressed, released), the back key, the app going
// into the background, and per-object press/drag/release/tap handlers found by hit test, each told
// where the pointer is on screen and in the world at the object's depth (PointerEvent). Interface
// elements that take the pointer cover the world: world_object_under() (pointer_hit.h) is the hit
// test that respects them, for the handlers and for scripts alike.
// It reads the platform's events and the physics hit test; it must not know the UI (buttons are
// the ui module's, which reads this one), any backend in particular, or anything of the game.
//
//   InputSystem& input = install_input(rt, platform);   // after install_render and install_physics
//   if (rt.service<Input>()->pointer_pressed()) ...      // from a script
//   class Tile : public Component, public PointerHandler {
//     void on_pointer_drag(const PointerEvent& e) override {
//       object().set_position(object().position() + e.world_delta);  // follows the finger
//     }
//   };
#pragma once

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/input/pointer_dispatch.h"
#include "engine/input/pointer_handler.h"
#include "engine/input/pointer_hit.h"
#include "engine/platform/platform.h"

namespace tf {

/// The input module has no component classes for scene data; kept so that every module is set up
/// the same way.
void register_input_classes();

/// Installs the input system at FrameStep::Input and FrameStep::PointerHandlers and makes its
/// Input the service `rt.service<Input>()` (the system itself is `rt.service<InputSystem>()`).
/// Sets the Screen service (when installed) to the platform's current size. `platform` must
/// outlive the runtime; the runtime owns the returned system. A second call returns the installed one.
InputSystem& install_input(Runtime& rt, Platform& platform);

}  // namespace tf
