/*
 * Recomputes the snapped size from the scale stored at start, not the current one, so repeated
 * frames do not compound: x 2 stays at 1.
 */
#include "game/behaviours/snap_scale_down.h"

#include "engine/core/object.h"
#include "engine/data/class_builder.h"

namespace tf {

void SnapScaleDown::describe(ClassBuilder<SnapScaleDown>& c) {
  c.field("isSnapped", &SnapScaleDown::isSnapped);
  c.op("CheckSnapped", &SnapScaleDown::CheckSnapped);
}

void SnapScaleDown::start() { restScale_ = object().local_scale(); }

void SnapScaleDown::update() {
  if (isSnapped) ScaleDown();
}

void SnapScaleDown::ScaleDown() { object().set_local_scale(snapped_scale()); }

}  // namespace tf
