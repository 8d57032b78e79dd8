#include "engine/physics/physics_module.h"

#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"

namespace tf {

void register_physics_classes() {
  register_class<BoxCollider2D>("BoxCollider2D");
  register_class<Rigidbody2D>("Rigidbody2D");
}

PhysicsSystem& install_physics(Runtime& rt) {
  // A second system would step the world twice per frame.
  if (auto* existing = rt.service<PhysicsSystem>()) return *existing;
  return rt.install(std::make_unique<PhysicsSystem>(rt), {FrameStep::Physics});
}

}  // namespace tf
