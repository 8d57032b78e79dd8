// game/games/grocery/grocery_classes.h — registers the Grocery game's scripts.
#pragma once

namespace tf {

void register_grocery_classes();

}  // namespace tf
