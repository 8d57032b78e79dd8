// engine/physics/physics_module.h — the physics module's entry point: 2D bodies, box colliders,
// contact and trigger-entry callbacks and hit tests, on Box2D. It knows objects, components and
// (for the hit test's order only) the renderers' sorting keys; it knows nothing of input or games.
#pragma once

#include "engine/physics/box_collider_2d.h"
#include "engine/physics/contact_handler.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody_2d.h"

namespace tf {

class Runtime;

/// Registers "BoxCollider2D" and "Rigidbody2D" with the global class registry. Safe to call again.
void register_physics_classes();

/// Installs the physics system for the frame's physics step; the runtime owns it, and it is also
/// the service `rt.service<PhysicsSystem>()`. A second call returns the installed system. The
/// reference stays valid as long as the runtime.
PhysicsSystem& install_physics(Runtime& rt);

}  // namespace tf
