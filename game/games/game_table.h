// game/games/game_table.h — the games the child can choose from the main menu, one row each.
// The main menu (which button opens what), the difficulty choosers (which game a chooser starts),
// the scene catalogue (SceneHandler's operations by name) and the class registry all read this
// table, so adding a game is its folder, its scenes and one row in game_table.cpp.
#pragma once

#include <span>
#include <string_view>

namespace tf {

struct GameRow {
  /// The main menu's button of this game (an object of MainScene listed in its BtnList).
  const char* menu_button;
  /// The difficulty chooser the button opens, or nullptr when it opens the game at once.
  const char* chooser_scene;
  /// The game's own scene: the chooser starts it, or the menu button does when there is none.
  const char* game_scene;
  /// SceneHandler's operation that loads the chooser (nullptr without one), and the game.
  const char* load_chooser_op;
  const char* load_game_op;
  /// Registers the game's script classes.
  void (*register_classes)();

  /// The scene the menu button opens: the chooser, or the game when there is none.
  const char* menu_scene() const { return chooser_scene ? chooser_scene : game_scene; }
};

/// Every game, in the order of the main menu.
std::span<const GameRow> game_table();
/// The row of the game whose main menu button has this name, or nullptr.
const GameRow* game_with_menu_button(std::string_view button);
/// The row of the game whose difficulty chooser is this scene, or nullptr.
const GameRow* game_with_chooser(std::string_view scene);

}  // namespace tf
