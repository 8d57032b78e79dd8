/*
 * Makes a button switch a picture and a list of objects between two states. start hooks two
 * listeners to the button, one flipping IsToggled and one showing it; without a Button on the
 * object only direct calls change anything.
 */
#include "game/shell/toggle_button.h"

#include "engine/core/object.h"
#include "engine/data/class_builder.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace tf {

void ToggleButton::describe(ClassBuilder<ToggleButton>& c) {
  c.field("IsToggled", &ToggleButton::IsToggled)
      .field("sprToggleOn", &ToggleButton::sprToggleOn)
      .field("sprToggleOff", &ToggleButton::sprToggleOff)
      .field("toggleObjects", &ToggleButton::toggleObjects)
      .op("ToggleState", &ToggleButton::ToggleState)
      .op("ChangeState", &ToggleButton::ChangeState)
      .op("SetManualToggle", &ToggleButton::SetManualToggle)
      .op("SetManualSprite", &ToggleButton::SetManualSprite);
}

void ToggleButton::start() {
  Button* button = object().get_component<Button>();
  if (!button) return;
  Ref<ToggleButton> self = ref<ToggleButton>();
  // The flip is added before the display, so that ChangeState shows the new state. Both listeners
  // hold a handle instead of this, so a click after the component is gone does nothing.
  button->add_listener([self] {
    if (auto* me = self.get()) me->ToggleState();
  });
  button->add_listener([self] {
    if (auto* me = self.get()) me->ChangeState();
  });
}

void ToggleButton::ChangeState() {
  SetManualSprite(IsToggled);
  for (const ObjectRef& o : toggleObjects) o.set_active(IsToggled);
}

void ToggleButton::SetManualSprite(bool on) {
  if (Image* image = object().get_component<Image>()) image->set_sprite((on ? sprToggleOn : sprToggleOff).get());
}

}  // namespace tf
