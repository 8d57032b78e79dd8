/*
 * Pointer events set two flags, held and over, and the late update turns them into the drawn scale
 * through PressIn.
 */
#include "game/behaviours/press_look.h"

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "engine/input/pointer_hit.h"

namespace tf {

void PressLook::describe(ClassBuilder<PressLook>& c) { c.field("pressedScale", &PressLook::pressedScale); }

void PressLook::on_pointer_drag(const PointerEvent& ev) {
  Object* under = world_object_under(runtime(), ev.screen);
  over_ = false;
  // Climbs the parents, so a hit on a child still counts as over.
  for (Object* o = under; o; o = o->parent())
    if (o == &object()) over_ = true;
}

void PressLook::on_disable() {
  held_ = over_ = false;
  press_in_.apply(object(), false, 1);
}

}  // namespace tf
