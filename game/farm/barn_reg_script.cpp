/*
 * Runs the two barn doors as a small state machine: callers set flags or pass an index, and
 * update() turns the flags into animator parameters on both doors at once. The idle wiggle and the
 * closing countdown keep separate rest clocks, so neither disturbs the other. quiet() reads the
 * same flags and timers, so a change to the conditions in update() must be matched there.
 */
#include "game/farm/barn_reg_script.h"

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "engine/input/input.h"

namespace tf {

void BarnRegScript::describe(ClassBuilder<BarnRegScript>& c) {
  c.field("idleDoorTimer", &BarnRegScript::idleDoorTimer)
      .field("idleRestAfter", &BarnRegScript::idleRestAfter)
      .field("playIdleDoorAnim", &BarnRegScript::playIdleDoorAnim)
      .field("hasClickedDoors", &BarnRegScript::hasClickedDoors)
      .field("LeftDoor", &BarnRegScript::LeftDoor)
      .field("RightDoor", &BarnRegScript::RightDoor)
      .field("doorObjects", &BarnRegScript::doorObjects)
      .field("showDoorObject", &BarnRegScript::showDoorObject)
      .field("closeDoor", &BarnRegScript::closeDoor)
      .field("closeDoorTimer", &BarnRegScript::closeDoorTimer)
      .field("resetDoor", &BarnRegScript::resetDoor)
      .field("randomizeObject", &BarnRegScript::randomizeObject)
      .field("randomObjectNr", &BarnRegScript::randomObjectNr);
  c.required("LeftDoor", &BarnRegScript::LeftDoor).required("RightDoor", &BarnRegScript::RightDoor);
  // The list may be empty (the doors then open on nothing), but every entry must be an object.
  c.min_items("doorObjects", &BarnRegScript::doorObjects, 0);
  c.op("Randomize", &BarnRegScript::Randomize)
      .op("ShowObject", &BarnRegScript::ShowObject)
      .op("HideObject", &BarnRegScript::HideObject)
      .op("CanRandomizeObject", &BarnRegScript::CanRandomizeObject)
      .op("PlayerClicked", &BarnRegScript::PlayerClicked);
}

template <class Fn>
void BarnRegScript::both_doors(Fn fn) const {
  if (Animator* a = leftDoorAnim.get()) fn(*a);
  if (Animator* a = rightDoorAnim.get()) fn(*a);
}

// The loaded timer values are kept as the refill values. A door without an Animator leaves its
// reference empty, and both_doors() skips it.
void BarnRegScript::start() {
  touchedAt_ = runtime().time();
  if (Object* door = LeftDoor.get())
    if (auto* a = door->get_component<Animator>()) leftDoorAnim = a->ref<Animator>();
  if (Object* door = RightDoor.get())
    if (auto* a = door->get_component<Animator>()) rightDoorAnim = a->ref<Animator>();
  idleDoorTimerReset = idleDoorTimer;
  closeDoorTimerReset = closeDoorTimer;
  for (const ObjectRef& o : doorObjects) o.set_active(false);
}

// Answers false while update() still has work for the next frame. With closeDoor set but
// showDoorObject false it answers true, because update() does not count down then. After closing
// it stays false until the timer is refilled and the animators hold the resting triggers.
bool BarnRegScript::quiet() const {
  if (resetDoor || hasClickedDoors) return false;
  if (playIdleDoorAnim && !left_alone() && !idle_clock_.awake_by(runtime(), idleDoorTimer)) return false;
  if (closeDoor) return !showDoorObject || close_clock_.awake_by(runtime(), closeDoorTimer);
  if (closeDoorTimer != closeDoorTimerReset) return false;
  bool set = true;
  both_doors([&set](Animator& a) { set = set && a.get_trigger("doorReset") && !a.get_trigger("doorOpen"); });
  return set;
}

// The small tolerance absorbs rounding: with a touch at 10 s and a limit of 30, a clock reading a
// hair under 40 already counts.
bool BarnRegScript::left_alone() const { return runtime().time() - touchedAt_ >= idleRestAfter - 1e-6; }

void BarnRegScript::update() {
  if (const Input* input = runtime().service<Input>(); input && input->pointer_pressed()) touchedAt_ = runtime().time();
  // The idle wiggle.
  if (resetDoor) {
    // This is the update after the wiggle began: lowering the flag here is what limits doorIdle to
    // one frame. The countdown restarts from the full value, so any overshoot is dropped.
    idle_clock_.stop();
    playIdleDoorAnim = false;
    both_doors([](Animator& a) { a.set_bool("doorIdle", false); });
    resetDoor = false;
    playIdleDoorAnim = true;
    idleDoorTimer = idleDoorTimerReset;
  } else if (playIdleDoorAnim && left_alone()) {
    idle_clock_.stop();  // the rest until the next touch is not the countdown's time
  } else if (playIdleDoorAnim) {
    idleDoorTimer -= idle_clock_.elapsed(*this);
    if (idleDoorTimer <= 0) {
      both_doors([](Animator& a) { a.set_bool("doorIdle", true); });
      resetDoor = true;
    } else {
      idle_clock_.wake_by(*this, idleDoorTimer);
    }
  } else {
    idle_clock_.stop();
  }
  // Opening.
  if (hasClickedDoors) {
    // A press while the closing countdown runs does not refill closeDoorTimer: with 1 s left, the
    // doors still close 1 s later.
    both_doors([](Animator& a) { a.set_trigger("doorOpen"); });
    showDoorObject = true;
    closeDoor = true;
    hasClickedDoors = false;
  }
  // Closing, or rest.
  if (closeDoor) {
    if (showDoorObject) {
      closeDoorTimer -= close_clock_.elapsed(*this);
      if (closeDoorTimer <= 0) {
        both_doors([](Animator& a) { a.set_trigger("doorClose"); });
        // The timer is refilled by the resting branch on the next update, not here.
        closeDoor = false;
      } else {
        close_clock_.wake_by(*this, closeDoorTimer);
      }
    } else {
      close_clock_.stop();
    }
  } else {
    close_clock_.stop();
    closeDoorTimer = closeDoorTimerReset;
    both_doors([](Animator& a) {
      a.set_trigger("doorReset");
      a.reset_trigger("doorOpen");
    });
  }
}

void BarnRegScript::Randomize() {
  const int n = static_cast<int>(doorObjects.size());
  // An empty list skips the draw and leaves 0, which show() then ignores as out of range.
  randomObjectNr = n > 0 ? runtime().random().range(0, n) : 0;
  log("RND: " + std::to_string(randomObjectNr));
}

void BarnRegScript::show(int index, bool on) const {
  if (index < 0 || static_cast<size_t>(index) >= doorObjects.size()) return;
  doorObjects[static_cast<size_t>(index)].set_active(on);
}

void BarnRegScript::ShowObject(int index) { show(index, true); }
void BarnRegScript::HideObject(int index) { show(index, false); }

}  // namespace tf
