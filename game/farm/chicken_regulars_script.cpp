/*
 * Resolves `chickenCoop` to a script handle in start(); the field has no load check here, and an
 * unset object or a missing script leaves the handle unassigned.
 */
#include "game/farm/chicken_regulars_script.h"

#include "engine/core/object.h"
#include "engine/data/class_builder.h"
#include "game/farm/chicken_coop_script.h"

namespace tf {

void ChickenRegularsScript::describe(ClassBuilder<ChickenRegularsScript>& c) {
  c.field("chickenCoop", &ChickenRegularsScript::chickenCoop);
}

void ChickenRegularsScript::start() {
  if (Object* coop = chickenCoop.get())
    if (auto* s = coop->get_component<ChickenCoopScript>()) chickenCoopScript = s->ref<ChickenCoopScript>();
}

}  // namespace tf
