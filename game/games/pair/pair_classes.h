// game/games/pair/pair_classes.h — the Pair game's scripts for scene data: the controller, the
// tile flip, the correct-guess sound, the tile's card and the board's fit to the screen.
#pragma once

namespace tf {

/// Registers the Pair game's scripts under their public names. Call once at start-up.
void register_pair_classes();

}  // namespace tf
