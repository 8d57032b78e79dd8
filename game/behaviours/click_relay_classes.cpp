/*
 * Binds both ends of the relay, the touch watcher and the controller, to the type names scene data
 * uses.
 */
#include "game/behaviours/click_relay_classes.h"

#include "engine/data/class_builder.h"
#include "game/behaviours/click_controller.h"
#include "game/behaviours/screen_click_script.h"

namespace tf {

void register_click_relay_classes() {
  register_class<ClickController>("ClickController");
  register_class<ScreenClickScript>("ScreenClickScript");
}

}  // namespace tf
