#include "game/game_module.h"

namespace tf {

void register_game_classes() {
  // One call per subsystem folder (shell, rewards, behaviours, games, farm) goes here.
}

}  // namespace tf
