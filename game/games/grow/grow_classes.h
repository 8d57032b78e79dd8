// game/games/grow/grow_classes.h — the Grow game: an animal asks for a plant, the child plants the
// seeds, waters them with the hose and picks the crop, three animals in a row.
#pragma once

namespace tf {

/// Registers the Grow game's scripts under their public names. Call once at start-up.
void register_grow_classes();

}  // namespace tf
