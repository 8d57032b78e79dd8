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
  /// Its late update only lays a running head shake, whose routine asks for the frames itself.
  bool quiet() const override { return true; }
  static void describe(ClassBuilder<GroceryCollide>& c);
  /// The head shake: a quick sway with no swell.
  static constexpr WiggleShape kHeadShake{0.6f, 10, 0, 3};
  /// Head shakes so far (read by tests).
  int shakeCount = 0;

  void on_collision_enter(Object& other) override { Deliver(other); }
  void on_trigger_enter(Object& other) override { Deliver(other); }

  /// The delivery of `other` touching this animal (see above).
  void Deliver(Object& other);

  /// Designer-set: the object carrying GroceryGameScript.
  ObjectRef GroceryGame;
  Ref<GroceryGameScript> groceryGameScript;
  Ref<Animator> animator;

 protected:
  void start() override;
  void late_update() override { wiggler_.lay(); }
  void on_disable() override { wiggler_.restore_all(); }

 private:
  Wiggler wiggler_;
  void MoveForward();
  void MoveBack();
  GroceryGameScript* game() const;
};

}  // namespace tf
