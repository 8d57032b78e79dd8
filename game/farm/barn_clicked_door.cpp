/*
 * Forwards a press on this object to the BarnRegScript that start() found on lada; without one, a
 * press is only logged.
 */
#include "game/farm/barn_clicked_door.h"

#include "engine/core/object.h"
#include "engine/data/class_builder.h"
#include "game/farm/barn_reg_script.h"

namespace tf {

void ClickedDoor::describe(ClassBuilder<ClickedDoor>& c) {
  c.field("lada", &ClickedDoor::lada).required("lada", &ClickedDoor::lada);
}

void ClickedDoor::start() {
  if (Object* barn = lada.get())
    if (auto* s = barn->get_component<BarnRegScript>()) barnRegScript = s->ref<BarnRegScript>();
}

void ClickedDoor::on_pointer_down(const PointerEvent&) {
  if (BarnRegScript* barn = barnRegScript.get()) {
    barn->PlayerClicked(true);
    // Works once per setting: the flag is cleared after Randomize(), so later presses skip it
    // until it is set again.
    if (barn->randomizeObject) {
      barn->Randomize();
      barn->randomizeObject = false;
    }
  }
  log("clicked");
}

}  // namespace tf
