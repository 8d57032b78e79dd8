/*
 * Moves one bud through its stages in answer to touches and presses. The controller sets isFlower;
 * the contact handler sets the later flags and reports pollination and delivery through the handle
 * found in start. isFlower stays set once the flower is fruit, so collidedOnce is what tells a
 * waiting flower from a pollinated one. update acts on the flags each frame, keeping a waiting
 * flower's collider on and aiming a picked fruit at the basket again.
 */
#include "game/games/pollinate/pollinate_obj_script.h"

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/behaviours/move_to_location.h"
#include "game/behaviours/soft_answer.h"
#include "game/games/pollinate/bee_fly.h"
#include "game/games/pollinate/pollinate_audio_script.h"
#include "game/games/pollinate/pollinate_game_script.h"
#include "game/shell/sound_manager.h"

namespace tf {

void PollinateObjScript::describe(ClassBuilder<PollinateObjScript>& c) {
  c.field("isFlower", &PollinateObjScript::isFlower)
      .field("collidedOnce", &PollinateObjScript::collidedOnce)
      .field("isFruit", &PollinateObjScript::isFruit)
      .field("endPos", &PollinateObjScript::endPos)
      .field("toBasket", &PollinateObjScript::toBasket)
      .field("deactivateHarvestScore", &PollinateObjScript::deactivateHarvestScore);
  // The components are checked in turn, so the message names only the first one missing.
  c.check([](const PollinateObjScript& s) -> std::string {
    const Object& o = s.object();
    if (!o.get_component<BoxCollider2D>()) return "needs a BoxCollider2D on its object";
    if (!o.get_component<SpriteRenderer>()) return "needs a SpriteRenderer on its object";
    if (!o.get_component<MoveToLocation>()) return "needs a MoveToLocation on its object (the glide to the basket)";
    return "";
  });
}

void PollinateObjScript::start() {
  if (Object* game = runtime().find(PollinateGameScript::kControllerName)) {
    pollinateGO = game->ref();
    if (auto* script = game->get_component<PollinateGameScript>()) pollinateGameScript = script->ref<PollinateGameScript>();
  }
  if (!pollinateGameScript)
    runtime().log().warning("PollinateObjScript on " + object().name() + ": no \"PollinateGame\" with its script");
  if (Object* audio = runtime().find(PollinateGameScript::kAudioName)) {
    pollinateAudio = audio->ref();
    if (auto* script = audio->get_component<PollinateAudioScript>())
      pollinateAudioScript = script->ref<PollinateAudioScript>();
  }
  if (!pollinateAudioScript)
    runtime().log().warning("PollinateObjScript on " + object().name() + ": no \"PollinateAudio\" with its script");
}

void PollinateObjScript::update() {
  if (collidedOnce && isFlower) set_collider(true);
  if (toBasket) MoveToBasket();
}

bool PollinateObjScript::MoveToBasket() {
  auto* mover = object().get_component<MoveToLocation>();
  Object* basket = runtime().find_with_tag(kBasketTag);
  // Leaves endPos and the glide untouched unless both the mover and a basket exist.
  if (!mover || !basket) return false;
  const Vec3 world = basket->position();
  endPos = world.xy();
  // The glide works in the fruit's parent's space.
  Vec3 local = world;
  // With an unrotated parent at x 2 and scale 2, a basket at world x 8 becomes local x 3. endPos
  // keeps the world value; only the mover gets the local one.
  if (Object* parent = object().parent()) local = parent->world_matrix().inverse_affine().transform_point(world);
  mover->SetEndPosition(local.xy());
  mover->CanMove(true);
  return true;
}

void PollinateObjScript::set_collider(bool on) const {
  if (auto* box = object().get_component<BoxCollider2D>()) box->set_enabled(on);
}

// Clearing collidedOnce has to go with the switch-off, or the next update would turn the collider
// on again.
void PollinateObjScript::HasCollided() {
  if (PollinateGameScript* game = pollinateGameScript.get()) game->ActivateStartTimer(true);
  collidedOnce = false;
  set_collider(false);
}

// harvestCount chooses the basket's look and getScore fills the bar, so the two must rise
// together.
void PollinateObjScript::HarvestScore() {
  if (PollinateGameScript* game = pollinateGameScript.get()) {
    game->CountHarvest(1);
    game->getScore += 1;
  }
  deactivateHarvestScore = true;
}

void PollinateObjScript::on_collision_enter(Object& other) {
  const std::string& tag = other.tag();
  PollinateGameScript* game = pollinateGameScript.get();
  PollinateAudioScript* audio = pollinateAudioScript.get();
  if (tag == kBeeTag && isFlower) {
    if (game)
      if (auto* renderer = object().get_component<SpriteRenderer>())
        renderer->set_sprite(object().tag() == kAppleTag ? game->apple.get() : game->pear.get());
    isFruit = true;
    if (audio) audio->PlayFruitSnd();
    // Only the first touch restarts the countdown, since HasCollided clears the flag tested here.
    if (collidedOnce) HasCollided();
  }
  // A bud touched while still closed stops colliding until BuddToFlower opens it and switches its
  // collider on.
  if (tag == kBeeTag && !isFlower) set_collider(false);
  // A fruit already on its way ignores the harvester crossing it again: one pick, one chop.
  if (tag == kHarvesterTag && !toBasket) {
    // Set before the glide is aimed and kept even if that fails, so update tries again each frame.
    toBasket = true;
    log("PICKED");
    if (audio) audio->PlayChopSnd();
    if (!MoveToBasket()) runtime().log().warning("PollinateObjScript: no object tagged \"Basket\" to fly to");
  }
  if (tag == kBasketTag) {
    // Counted once: the harvest, the bar's score and the sound go together, so the bar can never
    // pass 1 and the fruit is never counted twice.
    if (!deactivateHarvestScore) {
      HarvestScore();
      if (SoundManager* sound = SoundManager::Instance()) sound->SNDUpdateProgressbar();
    }
    log("Hello Basket");
    // Hidden rather than destroyed, so harvest_due still finds this script and counts it as fruit.
    object().set_active(false);
  }
}

void PollinateObjScript::on_pointer_down(const PointerEvent&) {
  if (isFlower && collidedOnce) {
    PollinateGameScript* game = pollinateGameScript.get();
    Object* bee = game ? game->bee.get() : nullptr;
    if (BeeFly* flight = bee && bee->active_in_hierarchy() ? bee->get_component<BeeFly>() : nullptr)
      flight->CallTo(object().ref());
    return;
  }
  if (isFlower) return;
  // Reached only by unopened buds. Without a parent, or a SoftAnswer on it, the press has no
  // effect.
  if (Object* tree = object().parent())
    if (auto* answer = tree->get_component<SoftAnswer>()) answer->AnswerPart(object().ref());
}

}  // namespace tf
