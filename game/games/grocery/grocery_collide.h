// game/games/grocery/grocery_collide.h — on each animal of the Grocery game: the delivery of a
// vegetable that touches it, and the two operations its own animations call.
//
// Delivery: the first (own name length − 1) letters of the touching object's name are the match
// prefix ("Animal1" gives six: "Carrot", "Tomato", ...). While no order is open (the animal still
// arrives, or leaves) the vegetable is let go (GroceryGameScript::LetGo: it glides back to its
// crate) without a sound: nothing was wrong. During an order, the first order item whose name
// contains the prefix is removed and destroyed with the correct sound, and the vegetable becomes
// invisible: it is spent, and delivers nothing (no item, no sound) until the release makes it
// visible again and a new press shows it. A vegetable the order does not want is let go too, the
// animal shakes its head and the gentle wrong sound plays. When a delivery empties the order, the
// score rises, the progress sound plays, the animator's "moveBack" is set (the animal leaves) and
// the bubble closes.
// MoveForward (the arrival animation's end) opens the bubble and places an order; MoveBack (the
// leaving animation's end) hides the animal and brings the next one. Only the win ends the
// parade: the controller hides everyone then.
// Left alone: after `restAfter` seconds (30, as the nudges) without a touch anywhere on the
// screen (a finger held down all along counts as a touch), the waiting animal's sway rests: at its next still moment the animator goes from "Wait"
// to "Rest", the same pose held, and the screen has nothing left to draw. The next touch brings
// the sway back ("Wait" from its start); a poke on the resting animal, which its SoftAnswer
// (answering from "Wait" only) refused, is answered then, in the same frame, as ever.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/physics/contact_handler.h"
#include "game/behaviours/wiggle.h"

namespace tf {

template <class T>
class ClassBuilder;
class Animator;
class GroceryGameScript;

class GroceryCollide : public Component, public ContactHandler {
 public:
  /// Its update only notices a touch, which wakes the frame loop itself; its late update only lays
  /// a running head shake, whose routine asks for the frames itself.
  bool quiet() const override { return true; }
  static void describe(ClassBuilder<GroceryCollide>& c);
  /// The head shake: a quick sway with no swell.
  static constexpr WiggleShape kHeadShake{0.6f, 10, 0, 3};
  /// The animator's states of waiting (swaying now and then) and of resting (held still).
  static constexpr const char* kWaitState = "Wait";
  static constexpr const char* kRestState = "Rest";
  /// Seconds of stillness ahead that make a moment still enough to rest at; also the retry.
  static constexpr float kStillFor = 0.1f;
  /// Head shakes so far (read by tests).
  int shakeCount = 0;

  void on_collision_enter(Object& other) override { Deliver(other); }
  void on_trigger_enter(Object& other) override { Deliver(other); }

  /// The delivery of `other` touching this animal (see above).
  void Deliver(Object& other);
  /// Rests the sway if the animal waits at a still moment; else tries again shortly (see above).
  void RestSway();

  /// Designer-set: the object carrying GroceryGameScript.
  ObjectRef GroceryGame;
  /// Seconds without a touch before the waiting sway rests.
  float restAfter = 30;
  Ref<GroceryGameScript> groceryGameScript;
  Ref<Animator> animator;

 protected:
  void start() override;
  void update() override;
  void late_update() override { wiggler_.lay(); }
  void on_enable() override { arm_rest(); }
  void on_disable() override;

 private:
  Wiggler wiggler_;
  void MoveForward();
  void MoveBack();
  /// A touch: a resting sway plays again (a poke on the animal answered), and the wait for the
  /// rest starts over.
  void Wake();
  /// Starts the wait of restAfter seconds for RestSway.
  void arm_rest();
  GroceryGameScript* game() const;
};

}  // namespace tf
