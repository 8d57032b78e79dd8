// game/behaviours/press_look.h — the pressed look of a world object that is touched through its
// collider (a Button has its own, engine/ui/button.h): from the frame of the press until the
// release it is drawn at `pressedScale` of its scale, and springs back as soon as the finger
// slides off it (a touch it no longer takes) or lets go.
#pragma once

#include "engine/core/component.h"
#include "engine/core/press_in.h"
#include "engine/input/pointer_handler.h"

namespace tf {

template <class T>
class ClassBuilder;

class PressLook : public Component, public PointerHandler {
 public:
  static void describe(ClassBuilder<PressLook>& c);

  float pressedScale = 0.92f;
  /// True from the press to the release while the pointer is over the object.
  bool held_down() const { return held_ && over_; }

  void on_pointer_down(const PointerEvent&) override { held_ = over_ = true; }
  void on_pointer_drag(const PointerEvent& ev) override;
  void on_pointer_up(const PointerEvent&) override { held_ = false; }

 protected:
  void late_update() override { press_in_.apply(object(), held_down(), pressedScale); }
  void on_disable() override;

 private:
  bool held_ = false;
  bool over_ = false;
  PressIn press_in_;
};

}  // namespace tf
