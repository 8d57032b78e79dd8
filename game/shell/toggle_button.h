// game/shell/toggle_button.h — turns the button on its object into a two-state switch: each click
// flips the state and then shows it (the image's on or off picture; the listed objects shown while
// on, hidden while off). The state is not saved.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/sprite_ref.h"

namespace tf {

template <class T>
class ClassBuilder;

class ToggleButton : public Component {
 public:
  static void describe(ClassBuilder<ToggleButton>& c);

  /// Flips the state; shows nothing.
  void ToggleState() { IsToggled = !IsToggled; }
  /// Shows the state: the picture, and the listed objects shown (on) or hidden (off), in order.
  void ChangeState();
  /// Sets the state; the picture and the listed objects stay as they are.
  void SetManualToggle(bool toggle) { IsToggled = toggle; }
  /// Shows the on or off picture; the state and the listed objects stay as they are.
  void SetManualSprite(bool on);

  bool IsToggled = false;
  SpriteRef sprToggleOn, sprToggleOff;
  std::vector<ObjectRef> toggleObjects;

 protected:
  void start() override;
};

}  // namespace tf
