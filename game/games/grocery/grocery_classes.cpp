/*
 * Ties the names used in scene data to the Grocery component types. The strings stand apart from
 * the C++ identifiers, so renaming a type must leave its string unchanged.
 */
#include "game/games/grocery/grocery_classes.h"

#include "engine/data/class_builder.h"
#include "game/games/grocery/grocery_collide.h"
#include "game/games/grocery/grocery_game_script.h"
#include "game/games/grocery/pin_to_screen.h"
#include "game/games/grocery/speech_bubble_follow.h"

namespace tf {

void register_grocery_classes() {
  register_class<GroceryGameScript>("GroceryGameScript");
  register_class<GroceryCollide>("GroceryCollide");
  register_class<SpeechBubbleFollow>("SpeechBubbleFollow");
  register_class<PinToScreen>("PinToScreen");
}

}  // namespace tf
