/*
 * Holds the constant table of games, which registration walks and the two lookups search by menu
 * button or chooser scene. A lookup returns a pointer into the static table, valid for the whole
 * run, or null when no row matches.
 */
#include "game/games/game_table.h"

#include "game/farm/farm_attraction_classes.h"
#include "game/farm/farm_classes.h"
#include "game/games/grocery/grocery_classes.h"
#include "game/games/grow/grow_classes.h"
#include "game/games/pair/pair_classes.h"
#include "game/games/pollinate/pollinate_classes.h"

namespace tf {
namespace {

// Joins two registrations in one function, since a row has room for a single pointer.
void register_my_farm_classes() {
  register_farm_classes();
  register_farm_attraction_classes();
}

// The operation names are what scene data binds to; the scene names are the files in
// assets/scenes.
constexpr GameRow kGames[] = {
    {"PairGameBtn", "MemorySceneD", "MemoryScene", "LoadPairSceneD", "LoadPairScene", &register_pair_classes},
    {"PollinateGameBtn", "PollinateSceneD", "PollinateScene", "LoadPollinateSceneD", "LoadPollinateScene",
     &register_pollinate_classes},
    {"GroceryGameBtn", "GrocerySceneD", "GroceryScene", "LoadGrocerySceneD", "LoadGroceryScene",
     &register_grocery_classes},
    {"GrowGameBtn", nullptr, "GrowScene", nullptr, "LoadGrowGameScene", &register_grow_classes},
    {"MyFarmBtn", nullptr, "MyFarm", nullptr, "LoadMyFarmScene", &register_my_farm_classes},
};

template <class Match>
const GameRow* find_row(Match match) {
  // The first match in table order wins, so a repeated name would hide the later row.
  for (const GameRow& row : kGames)
    if (match(row)) return &row;
  return nullptr;
}

}  // namespace

std::span<const GameRow> game_table() { return kGames; }

const GameRow* game_with_menu_button(std::string_view button) {
  return find_row([button](const GameRow& row) { return button == row.menu_button; });
}

const GameRow* game_with_chooser(std::string_view scene) {
  // Some rows have no chooser, and comparing a string_view with a null pointer is undefined, so
  // the null test must come first.
  return find_row([scene](const GameRow& row) { return row.chooser_scene && scene == row.chooser_scene; });
}

}  // namespace tf
