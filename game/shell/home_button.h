// game/shell/home_button.h — how a game's controller wires its scene's home button: a click
// sound, then the main menu, each through the controller's own operation (PlayBtnClick and
// HomeScreen in the games), run only while the controller lives.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"

namespace tf {

/// Adds `click`, then `leave`, of `owner` as listeners of the Button on `home` (nothing when
/// `home` is gone or has no Button).
template <class T>
void wire_home_button(T& owner, const ObjectRef& home, void (T::*click)(), void (T::*leave)()) {
  Object* o = home.get();
  Button* button = o ? o->get_component<Button>() : nullptr;
  if (!button) return;
  Ref<T> self = owner.template ref<T>();
  for (auto op : {click, leave})
    button->add_listener([self, op] {
      if (T* me = self.get()) (me->*op)();
    });
}

}  // namespace tf
