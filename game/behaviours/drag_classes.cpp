/*
 * Registers the behaviours under the type names that scene data uses. Each string repeats its
 * class name, down to the spelling of LockObjectScreenBoundery, and has to agree with the data
 * that names it.
 */
#include "game/behaviours/drag_classes.h"

#include "engine/data/class_builder.h"
#include "game/behaviours/click_to_move.h"
#include "game/behaviours/drag_move.h"
#include "game/behaviours/lock_object_screen_boundery.h"
#include "game/behaviours/move_and_reset_position.h"
#include "game/behaviours/snap_scale_down.h"

namespace tf {

void register_drag_classes() {
  register_class<DragMove>("DragMove");
  register_class<MoveAndResetPosition>("MoveAndResetPosition");
  register_class<SnapScaleDown>("SnapScaleDown");
  register_class<ClickToMove>("ClickToMove");
  register_class<LockObjectScreenBoundery>("LockObjectScreenBoundery");
}

}  // namespace tf
