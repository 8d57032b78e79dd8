/*
 * Alternates a stand between ready and resting through canClick: a press that is accepted clears
 * it, and update() counts spawnTimer down to set it again. The coop's script, looked up in
 * start(), tells whether the disco is on and plays the cluck; the stand keeps no hold on the egg
 * once it is placed.
 */
#include "game/farm/chicken_stand_script.h"

#include "engine/core/object.h"
#include "engine/data/class_builder.h"
#include "engine/render/sprite_renderer.h"
#include "game/behaviours/soft_answer.h"
#include "game/farm/chicken_coop_script.h"

namespace tf {

void ChickenStandScript::describe(ClassBuilder<ChickenStandScript>& c) {
  c.field("eggPrefab", &ChickenStandScript::eggPrefab)
      .field("offset", &ChickenStandScript::offset)
      .field("canClick", &ChickenStandScript::canClick)
      .field("spawnTimer", &ChickenStandScript::spawnTimer)
      .field("chicken_stand", &ChickenStandScript::chicken_stand)
      .field("chicken_stand_klick", &ChickenStandScript::chicken_stand_klick)
      .field("chickenCoop", &ChickenStandScript::chickenCoop);
  c.required("chickenCoop", &ChickenStandScript::chickenCoop);
  c.check([](const ChickenStandScript& s) -> std::string { return s.eggPrefab.empty() ? "field eggPrefab: is required" : ""; });
}

void ChickenStandScript::start() {
  resetTimer = spawnTimer;
  if (Object* coop = chickenCoop.get())
    if (auto* s = coop->get_component<ChickenCoopScript>()) chickenCoopScript = s->ref<ChickenCoopScript>();
}

void ChickenStandScript::update() {
  if (canClick) {
    // Stopping the clock keeps the time spent ready out of the next rest. The timer is refilled
    // when a rest ends, so a press only has to clear canClick.
    clock_.stop();
    return;
  }
  spawnTimer -= clock_.elapsed(*this);
  if (spawnTimer <= 0) {
    canClick = true;
    spawnTimer = resetTimer;
  } else {
    clock_.wake_by(*this, spawnTimer);
  }
}

void ChickenStandScript::show(const SpriteRef& sprite) {
  if (auto* r = object().get_component<SpriteRenderer>()) r->set_sprite(sprite.get());
}

void ChickenStandScript::on_pointer_down(const PointerEvent&) {
  ChickenCoopScript* coop = chickenCoopScript.get();
  // Without a coop script the disco counts as off, so the stand still lays, but without a cluck.
  if (!canClick || (coop && coop->isDiscoOn)) {
    // Resting or dancing, it cannot lay now: a kind little answer instead of nothing.
    if (auto* answer = object().get_component<SoftAnswer>()) answer->Answer();
    return;
  }
  show(chicken_stand_klick);
  if (coop) coop->PlayChickenSoundOnClick();
  Object& stand = object();
  if (Object* egg = runtime().instantiate(eggPrefab, &stand, stand.position(), stand.euler())) {
    // These local values settle the egg's final scale and position after the copy is made under
    // the stand: an offset of -1 puts it one unit below the origin in the stand's own space.
    egg->set_local_scale({1, 1, 1});
    egg->set_local_position({0, offset, 0});
  }
  canClick = false;
}

void ChickenStandScript::on_pointer_up(const PointerEvent&) { show(chicken_stand); }

}  // namespace tf
