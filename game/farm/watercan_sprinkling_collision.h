// game/farm/watercan_sprinkling_collision.h — the watering can's spray: its first contact with any
// body after a reset starts the garden's growth; later contacts are ignored until the can resets
// it at the end of the watering.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/physics/contact_handler.h"

namespace tf {

template <class T>
class ClassBuilder;

class SprinklingCollision : public Component, public ContactHandler {
 public:
  static void describe(ClassBuilder<SprinklingCollision>& c);

  void ResetCollisionObject() {
    keepCheckCollision = true;
    _collisionObject.clear();
  }
  void on_collision_enter(Object& other) override;

  std::string _collisionObject;
  bool keepCheckCollision = true;
};

}  // namespace tf
