/*
 * Resolves two handles in start(), one from its own object and one from `Lada`; a missing object
 * or component just leaves its handle unassigned.
 */
#include "game/farm/barn_lada_script.h"

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/data/class_builder.h"

namespace tf {

void LadaScript::describe(ClassBuilder<LadaScript>& c) { c.field("Lada", &LadaScript::Lada); }

void LadaScript::start() {
  if (auto* a = object().get_component<Animator>()) anim = a->ref<Animator>();
  if (Object* o = Lada.get())
    if (auto* s = o->get_component<LadaScript>()) ladaScript = s->ref<LadaScript>();
}

}  // namespace tf
