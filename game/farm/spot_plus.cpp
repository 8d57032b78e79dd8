/*
 * Tells from a spot's active children whether it is taken, and moves its own object to the
 * matching offset when that answer changes.
 */
#include "game/farm/spot_plus.h"

#include "engine/core/object.h"
#include "engine/data/class_builder.h"

namespace tf {

void SpotPlus::describe(ClassBuilder<SpotPlus>& c) {
  c.field("spot", &SpotPlus::spot)
      .field("freeOffset", &SpotPlus::freeOffset)
      .field("takenOffset", &SpotPlus::takenOffset);
  c.required("spot", &SpotPlus::spot);
}

bool SpotPlus::Taken() const {
  const Object* s = spot.get();
  if (!s) return false;
  for (const auto& child : s->children())
    if (const Object* o = child.get(); o && o->active_self()) return true;
  return false;
}

void SpotPlus::late_update() {
  const bool taken = Taken();
  // placed_ starts empty, which equals neither true nor false, so the first late update that
  // resolves the spot places the object.
  if (placed_ == taken) return;
  const Object* s = spot.get();
  if (!s) return;
  object().set_position(s->position() + (taken ? takenOffset : freeOffset));
  placed_ = taken;
}

}  // namespace tf
