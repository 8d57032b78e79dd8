// game/game_module.h — the game's scripts, as the runtime sees them: one call registers every
// component class that the scenes name.
#pragma once

namespace tf {

/// Registers every game script class under its scene-data name. Call once, before scenes load.
void register_game_classes();

}  // namespace tf
