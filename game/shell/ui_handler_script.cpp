/*
 * Keeps the first live interface root in a shared handle and destroys the object of any later one.
 */
#include "game/shell/ui_handler_script.h"

#include "engine/core/object.h"

namespace tf {

Ref<UIHandlerScript> UIHandlerScript::instance;

void UIHandlerScript::awake() {
  UIHandlerScript* live = instance.get();
  if (live && live != this) {
    object().destroy();
    return;
  }
  instance = ref<UIHandlerScript>();
}

}  // namespace tf
