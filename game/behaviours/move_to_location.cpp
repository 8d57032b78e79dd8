/*
 * Eases an object's local position towards an end point and matches its contacts to the target by
 * name. The end is sampled once on creation, so a target that moves later is followed only if
 * someone sets the end again. Contacts are handled whether or not the object is gliding.
 */
#include "game/behaviours/move_to_location.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"

namespace tf {

void MoveToLocation::describe(ClassBuilder<MoveToLocation>& c) {
  c.field("StartPosition", &MoveToLocation::StartPosition)
      .field("EndPosition", &MoveToLocation::EndPosition)
      .field("resetStartPosition", &MoveToLocation::resetStartPosition)
      .field("_moveTo", &MoveToLocation::_moveTo)
      .field("life", &MoveToLocation::life)
      .field("_canMove", &MoveToLocation::_canMove);
  c.op("MoveToEndPosition", &MoveToLocation::MoveToEndPosition)
      .op("ResetToStartPosition", &MoveToLocation::ResetToStartPosition)
      .op("CanMove", &MoveToLocation::CanMove)
      .op("DeactivateObject", &MoveToLocation::DeactivateObject)
      .op("ResetLife", &MoveToLocation::ResetLife);
}

void MoveToLocation::awake() {
  StartPosition = object().local_position();
  if (const Object* target = _moveTo.get())
    EndPosition = target->local_position().xy();
  else
    runtime().log().warning("MoveToLocation on " + Runtime::path_of(object()) +
                            ": no target (_moveTo); it will not glide");
  resetStartPosition = StartPosition;
}

void MoveToLocation::update() {
  if (_canMove) MoveToEndPosition();
}

void MoveToLocation::MoveToEndPosition() {
  if (!_moveTo) return;
  // At 0.02 s a frame covers 2% of what is left: from x 0 towards 100 it goes to 2, then 3.96. The
  // clamp keeps a frame longer than a second from overshooting. z eases to 0 in the same way.
  const float share = std::clamp(runtime().delta_time(), 0.0f, 1.0f);
  object().set_local_position(lerp(object().local_position(), Vec3{EndPosition.x, EndPosition.y, 0}, share));
}

void MoveToLocation::ResetToStartPosition() { object().set_local_position(resetStartPosition); }

void MoveToLocation::DeactivateObject() {
  object().set_active(false);
  // Goes to the creation position, because awake copies that over resetStartPosition.
  ResetToStartPosition();
  _canMove = false;
}

const std::string* MoveToLocation::target_name() const {
  const Object* target = _moveTo.get();
  return target ? &target->name() : nullptr;
}

void MoveToLocation::on_collision_enter(Object& other) {
  const std::string* name = target_name();
  // A substring test: a target named Box also matches an object named Box_2.
  if (!name || other.name().find(*name) == std::string::npos) return;
  log("Fruit collided with box:" + other.name());
  log("MoveTo Name" + *name);
  // Hidden once the step's contacts have all been told: another script of the object that counts
  // the arrival still hears it, whichever comes first on the object.
  runtime().timers().after(*this, 0, [this] { object().set_active(false); });
}

void MoveToLocation::on_trigger_enter(Object& other) {
  const std::string* name = target_name();
  if (name && other.name().find(*name) != std::string::npos) life -= 1;
}

}  // namespace tf
