/*
 * Turns a press into the two steps that start the coop's disco, through a script handle found in
 * start().
 */
#include "game/farm/chicken_radio_script.h"

#include "engine/core/object.h"
#include "engine/data/class_builder.h"
#include "game/farm/chicken_coop_script.h"

namespace tf {

void ChickenRadioScript::describe(ClassBuilder<ChickenRadioScript>& c) {
  c.field("chickenCoop", &ChickenRadioScript::chickenCoop).required("chickenCoop", &ChickenRadioScript::chickenCoop);
}

void ChickenRadioScript::start() {
  if (Object* coop = chickenCoop.get())
    if (auto* s = coop->get_component<ChickenCoopScript>()) chickenCoopScript = s->ref<ChickenCoopScript>();
}

void ChickenRadioScript::on_pointer_down(const PointerEvent&) {
  ChickenCoopScript* coop = chickenCoopScript.get();
  // Refusing while the disco is on keeps a second tune from being laid over the first.
  if (!coop || coop->isDiscoOn) return;
  coop->PlayDiscoOnClick();
  // Goes with the tune: the coop's update() clears this flag as soon as its source is not playing.
  coop->isDiscoOn = true;
}

}  // namespace tf
