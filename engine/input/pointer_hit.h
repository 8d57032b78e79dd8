// engine/input/pointer_hit.h — what lies under a screen pixel, the interface first: the one hit
// test the pointer handlers use and scripts should use too.
// An interface element that takes the pointer (a UI graphic whose "raycastTarget" is true, an
// Image's default) covers the world behind it: a press there reaches no world object, and
// world_object_under() finds none. Elements marked see-through ("raycastTarget": false, a Text's
// default), hidden or disabled ones cover nothing. An element on the hit object itself or below
// it in the hierarchy is part of that object and does not cover it (a tile with its own picture).
// The input module does not know the UI: the ui module offers the InterfaceHitTest service.
#pragma once

#include "engine/core/math.h"

namespace tf {

class Object;
class Runtime;

/// Finds the interface element under a pixel; install_ui makes the event system this service.
class InterfaceHitTest {
 public:
  virtual ~InterfaceHitTest() = default;
  /// The object of the topmost element that takes the pointer at a screen pixel (bottom-left
  /// origin), or nullptr. Valid until the end of the frame.
  virtual Object* interface_element_at(Runtime& rt, Vec2 screen_pixel) const = 0;
};

/// The object of the topmost interface element that takes the pointer at a screen pixel
/// (bottom-left origin), or nullptr (also without the ui module). Valid until the end of the frame.
Object* interface_under(Runtime& rt, Vec2 screen_pixel);

/// The object of the topmost collider under a screen pixel (bottom-left origin), through the main
/// camera and the physics hit test, unless an interface element covers it there (see above);
/// nullptr without a camera, physics or uncovered collider there. Valid until the end of the frame.
Object* world_object_under(Runtime& rt, Vec2 screen_pixel);

}  // namespace tf
