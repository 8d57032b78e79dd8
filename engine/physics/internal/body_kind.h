// engine/physics/internal/body_kind.h — internal to engine_physics: what kind of body an object has, as
// stored in each Box2D body's user data, and the object states the module checks everywhere.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>

#include "engine/core/handle.h"
#include "engine/physics/rigidbody_2d.h"

namespace tf {

class Object;

/// None: colliders without a Rigidbody2D (a Box2D static body). The others follow BodyType.
enum class BodyKind : uintptr_t { None, Static, Kinematic, Dynamic };

inline BodyKind kind_of(const Rigidbody2D* rb) {
  if (!rb) return BodyKind::None;
  switch (rb->body_type) {
    case BodyType::Dynamic: return BodyKind::Dynamic;
    case BodyType::Kinematic: return BodyKind::Kinematic;
    case BodyType::Static: return BodyKind::Static;
  }
  return BodyKind::None;
}

inline BodyKind kind_of(b2Body& body) { return static_cast<BodyKind>(body.GetUserData().pointer); }

inline b2BodyType box2d_type(BodyKind kind) {
  switch (kind) {
    case BodyKind::Dynamic: return b2_dynamicBody;
    case BodyKind::Kinematic: return b2_kinematicBody;
    default: return b2_staticBody;
  }
}

/// The collider serial a fixture was made for.
inline uint32_t serial_of(b2Fixture& fixture) {
  return static_cast<uint32_t>(fixture.GetUserData().pointer);
}

/// True when the object or one of its ancestors was destroyed this frame (it goes at the end of
/// the frame, and physics treats it as gone already).
bool being_destroyed(const Object& object);

/// A map key for an object handle (index and generation).
inline uint64_t key_of(const ObjectRef& ref) { return (uint64_t{ref.index} << 32) | ref.generation; }

}  // namespace tf
