/*
 * Binds two mover types to the class names scene data uses, one register_class call for each.
 */
#include "game/behaviours/movers_classes.h"

#include "engine/data/class_builder.h"
#include "game/behaviours/constant_move.h"
#include "game/behaviours/move_to_location.h"

namespace tf {

void register_mover_classes() {
  register_class<ConstantMove>("ConstantMove");
  register_class<MoveToLocation>("MoveToLocation");
}

}  // namespace tf
