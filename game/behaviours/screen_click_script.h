// game/behaviours/screen_click_script.h — watches the touch for the click relay: on every frame in
// which the touch is held over a collider, it tells the relay on `ClickController` the name of the
// collider's object. The name follows the finger from collider to collider; a touch on empty
// space tells nothing. An interface element that takes the pointer covers the world behind it
// (the runtime's one hit test), so a touch on a panel reaches no farm object.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "game/behaviours/i_click_controller.h"

namespace tf {

template <class T>
class ClassBuilder;

class ScreenClickScript : public Component {
 public:
  static void describe(ClassBuilder<ScreenClickScript>& c);

  ObjectRef ClickController;
  Ref<IClickController> _clickController;
  Vec3 mousePos3D{};
  Vec2 mousePos2D{};
  /// The object hit last (empty when the last test hit nothing).
  ObjectRef hit;

 protected:
  void start() override;
  void update() override;
};

}  // namespace tf
