// engine/input/pointer_handler.h — what a component implements to hear the pointer on its own
// object. The object needs a collider (engine/physics): the press is found by hit test.
#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace tf {

/// The pointer as one object's handler sees it in one frame. Screen positions are pixels from the
/// BOTTOM-LEFT, y up. World positions are the screen ones put through the main camera at the
/// object's depth, as the object stands when the hook runs: their z is the object's world z, so
/// an object moved to `world` (or by `world_delta`) stays under the finger at its own depth, and
/// camera.world_to_screen(world) gives back (screen, depth). Without a main camera the world
/// fields repeat the screen ones with z 0.
struct PointerEvent {
  /// Where the pointer is now.
  Vec2 screen;
  Vec3 world;
  /// Where the press began (the object's depth now; the camera now).
  Vec2 press_screen;
  Vec3 press_world;
  /// The movement since the previous frame's PointerHandlers step (zero in the frame of the press).
  Vec2 screen_delta;
  Vec3 world_delta;  // its z is 0
  /// The object's depth: world units from the camera plane (camera.world_to_screen(...).z).
  float depth = 0;
  /// The finger that owns the press; -1 is the mouse.
  int64_t finger = -1;
};

/// Implemented by components (scripts) next to a collider. Every hook is optional. Only active,
/// enabled components hear, in component order; each hook may hide, disable or destroy anything.
/// For one press that began on the object, in this order:
///   on_pointer_down   in the frame of the press, when the object is the topmost hit and no
///                     interface element covers it there (world_object_under, pointer_hit.h);
///   on_pointer_drag   every later frame while the press lasts, moved or not (wherever it is);
///   on_pointer_up     in the frame the press ends, wherever the pointer is (also when another
///                     finger took the pointer over or the app went into the background);
///   on_pointer_tap    right after on_pointer_up, only for a real release over the same object
///                     (not covered by an interface element at the release).
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void on_pointer_down(const PointerEvent&) {}
  virtual void on_pointer_drag(const PointerEvent&) {}
  virtual void on_pointer_up(const PointerEvent&) {}
  virtual void on_pointer_tap(const PointerEvent&) {}
};

}  // namespace tf
