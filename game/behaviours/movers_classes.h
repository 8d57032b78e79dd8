// game/behaviours/movers_classes.h — registers the movers (ConstantMove, MoveToLocation) for scene
// data.
#pragma once

namespace tf {

void register_mover_classes();

}  // namespace tf
