/*
 * Moves a reward star by starting a fresh one-step routine in each update, and pays it through
 * CashIn once health has dropped to zero. start has to fix endPos first; contacts with the counter
 * lower health, and the next update sees that and cashes in.
 */
#include "game/rewards/star_pref_script.h"

#include <cstdio>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "game/shell/player.h"
#include "game/shell/sound_manager.h"

namespace tf {

void StarPrefScript::describe(ClassBuilder<StarPrefScript>& c) { c.field("health", &StarPrefScript::health); }

void StarPrefScript::start() {
  Object* counter = runtime().find_with_tag(kCounterTag);
  if (counter) {
    Vec3 p = counter->position();
    endPos = {p.x, p.y};
  } else {
    // No counter to fly to: the star is paid at once rather than lost.
    endPos = {object().position().x, object().position().y};
    health = 0;
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "endpos(%.1f, %.1f)", double(endPos.x), double(endPos.y));
  log(buf);
  if (SoundManager* sm = SoundManager::Instance()) sm->SNDRewardStars();
}

void StarPrefScript::update() {
  runtime().start_routine(*this, WaitSpawn());
  RewardPlayer();
}

Routine StarPrefScript::WaitSpawn() {
  co_await wait(0);
  Vec3 target{endPos.x, endPos.y, 0};
  // At 0.02 s a frame the factor is 0.012, so a star 10 units away moves 0.12; the steps shrink as
  // it gets closer.
  object().set_position(lerp(object().position(), target, kGlide * runtime().delta_time()));
}

void StarPrefScript::RewardPlayer() {
  if (health <= 0) CashIn();
}

void StarPrefScript::CashIn() {
  if (cashed_) return;
  cashed_ = true;
  if (Player* p = Player::Instance()) p->PlusStars(1);
  object().destroy();
}

void StarPrefScript::on_trigger_enter(Object& other) {
  if (other.tag() == kCounterTag) --health;
}

}  // namespace tf
