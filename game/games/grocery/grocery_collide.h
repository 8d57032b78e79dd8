// game/games/grocery/grocery_collide.h — on each animal of the Grocery game: the delivery of a
// vegetable that touches it, and the two operations its own animations call.
//
// Delivery: the first (own name length − 1) letters of the touching object's name are the match
// prefix ("Animal1" gives six: "Carrot", "Tomato", ...). The first order item of the controller
// whose name contains it is removed and destroyed with the correct sound, or the wrong sound
// plays; either way the vegetable becomes invisible: it is spent, and delivers nothing (no item,
// no sound) until the release makes it visible again and a new press shows it. When that empties
// an open order, the score rises, the progress sound plays, the animator's "moveBack" is set (the
// animal leaves) and the bubble closes.
// MoveForward (the arrival animation's end) opens the bubble and places an order; MoveBack (the
// leaving animation's end) hides the animal and brings the next one. Only the win ends the
// parade: the controller hides everyone then.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/physics/contact_handler.h"

namespace tf {

template <class T>
class ClassBuilder;
class Animator;
class GroceryGameScript;

class GroceryCollide : public Component, public ContactHandler {
 public:
  static void describe(ClassBuilder<GroceryCollide>& c);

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

 private:
  void MoveForward();
  void MoveBack();
  GroceryGameScript* game() const;
};

}  // namespace tf
