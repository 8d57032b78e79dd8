/*
 * A one-shot latch between the spray's physics contacts and the garden's growth. While
 * keepCheckCollision is set, a contact stores the other body's name and starts the grow timer; the
 * stored name then clears the flag. ResetCollisionObject() arms it again for the next watering.
 */
#include "game/farm/watercan_sprinkling_collision.h"

#include "engine/core/object.h"
#include "engine/data/class_builder.h"
#include "game/farm/garden_grow_regular_script.h"

namespace tf {

void SprinklingCollision::describe(ClassBuilder<SprinklingCollision>& c) {
  c.field("_collisionObject", &SprinklingCollision::_collisionObject)
      .field("keepCheckCollision", &SprinklingCollision::keepCheckCollision);
  c.op("ResetCollisionObject", &SprinklingCollision::ResetCollisionObject);
}

void SprinklingCollision::on_collision_enter(Object& other) {
  if (keepCheckCollision) {
    log(std::string("KEEPCHECKCOLLISION :") + (keepCheckCollision ? "True" : "False"));
    _collisionObject = other.name();
    log("COLLISION OBJECT:" + _collisionObject);
    GrowRegularScript::StartGrowTimer(true);
  }
  if (!_collisionObject.empty()) keepCheckCollision = false;
}

}  // namespace tf
