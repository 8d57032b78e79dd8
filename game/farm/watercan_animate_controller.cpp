/*
 * Drives the can's animator triggers, collider and spray from two static flags, a relayed name and
 * a touch mark. update() reads them afresh and works in a fixed order: invite, forget an old
 * touch, send to water, show the spray, put everything back. The end step comes last so that it
 * overrides the spray and triggers set earlier in the same frame. quiet() mirrors these
 * conditions, so a new reason to act in update() needs its counterpart there.
 */
#include "game/farm/watercan_animate_controller.h"

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "engine/physics/box_collider_2d.h"
#include "game/farm/garden_grow_regular_script.h"
#include "game/farm/watercan_sprinkling_collision.h"

namespace tf {
namespace {

const char* bool_text(bool v) { return v ? "True" : "False"; }
// Matches anywhere in the name and minds the case: "WaterCan" counts, "watercan" does not.
bool has_water(const std::string& name) { return name.find("Water") != std::string::npos; }

}  // namespace

bool WatercanAnimateController::startIdleAnimation = false;
bool WatercanAnimateController::endAnimation = false;

void WatercanAnimateController::describe(ClassBuilder<WatercanAnimateController>& c) {
  c.field("watercanClick", &WatercanAnimateController::watercanClick)
      .field("Sprinkling", &WatercanAnimateController::Sprinkling);
  c.required("Sprinkling", &WatercanAnimateController::Sprinkling);
  c.check([](const WatercanAnimateController& w) -> std::string {
    if (!w.object().get_component<Animator>()) return "the can needs an Animator";
    if (!w.object().get_component<BoxCollider2D>()) return "the can needs a BoxCollider2D to be touched";
    if (const Object* s = w.Sprinkling.get(); s && !s->get_component<SprinklingCollision>())
      return "field Sprinkling: " + s->name() + " has no SprinklingCollision";
    return "";
  });
}

namespace {
// The flags are static and belong to no single component, so the runtime is told of a change by
// hand. Setting the value a flag already has reports nothing.
void set_flag(bool& flag, bool value) {
  if (Runtime* rt = Runtime::current(); rt && flag != value) rt->note_unseen_change();
  flag = value;
}
}  // namespace

void WatercanAnimateController::StartWatercanAnimation(bool start) { set_flag(startIdleAnimation, start); }
void WatercanAnimateController::StopWatercanAnimation(bool stop) { set_flag(endAnimation, stop); }

void WatercanAnimateController::awake() {
  // A new visit starts with the can at rest, however the last one ended.
  startIdleAnimation = false;
  endAnimation = false;
}

void WatercanAnimateController::start() {
  if (auto* a = object().get_component<Animator>()) _animator = a->ref<Animator>();
  if (auto* box = object().get_component<BoxCollider2D>()) box->set_enabled(false);
}

bool WatercanAnimateController::HasClickedObject(const std::string& name) const {
  if (watercanClick == name) return true;
  const GrowRegularScript* garden = GrowRegularScript::Instance();
  return garden && garden->quiet();
}

bool WatercanAnimateController::quiet() const {
  // Tested first, so a quiet garden lets the can rest even while a flag is set or a touch is
  // pending.
  if (const GrowRegularScript* garden = GrowRegularScript::Instance(); garden && garden->quiet()) return true;
  if (startIdleAnimation || endAnimation || has_water(watercanClick) || touched) return false;
  if (const auto* box = object().get_component<BoxCollider2D>(); box && box->enabled()) return false;
  const Animator* anim = _animator.get();
  const Object* spray = Sprinkling.get();
  // In the watering state with the spray still hidden, update() has to run once more to show it. A
  // spray that does not resolve does not count, or the can would not come to rest in that state.
  return !(anim && anim->is_in_state(kWaterState) && spray && !spray->active_self());
}

void WatercanAnimateController::update() {
  log(std::string("START WATERCAN ANIMATION: ") + bool_text(startIdleAnimation));
  log(std::string("STOP WATERCAN ANIMATION: ") + bool_text(endAnimation));
  Animator* anim = _animator.get();
  // The can takes a touch only while it invites one.
  if (auto* box = object().get_component<BoxCollider2D>()) box->set_enabled(startIdleAnimation);
  if (startIdleAnimation && anim) {
    anim->set_trigger("StartClickMe");
    anim->reset_trigger("StartMoveBack");
  }
  // At rest a touch belonged to a round that is over.
  if (!startIdleAnimation && !endAnimation) touched = false;
  const bool sent = touched && has_water(watercanClick);
  if (sent && anim) {
    anim->set_trigger("StartMoveToWater");
    anim->set_trigger("StartHoldWater");
  }
  // Outside the animator test, so the bags are disabled even for a can without one.
  if (sent) GrowRegularScript::CanDisableBags(true);
  if (anim && anim->is_in_state(kWaterState)) Sprinkling.set_active(true);
  if (endAnimation) {
    if (Object* spray = Sprinkling.get())
      if (auto* s = spray->get_component<SprinklingCollision>()) s->ResetCollisionObject();
    Sprinkling.set_active(false);
    if (anim) {
      anim->set_trigger("StartMoveBack");
      anim->reset_trigger("StartClickMe");
      anim->reset_trigger("StartMoveToWater");
      anim->reset_trigger("StartHoldWater");
    }
    // With the touch forgotten, `sent` stays false even if the relay hands over the can's name
    // again while endAnimation is still on.
    watercanClick.clear();
    touched = false;
  }
}

}  // namespace tf
