// engine/physics/rigidbody_2d.h — a 2D rigid body: how the physics system moves an object.
// It only describes the body; the physics system (physics_system.h) makes the Box2D body from it.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/data/field_codec.h"

namespace tf {

template <class T>
class ClassBuilder;

/// Dynamic: moved by the simulation (gravity, contacts), which writes back to the transform.
/// Kinematic and Static: moved only through their object's transform; they push dynamic bodies
/// but are never pushed.
enum class BodyType { Dynamic, Kinematic, Static };

/// "Dynamic", "Kinematic" or "Static".
const char* body_type_name(BodyType type);

/// Scene data name "Rigidbody2D"; fields "bodyType" ("Dynamic" | "Kinematic" | "Static", default
/// "Dynamic") and "gravityScale" (default 1). The body carries the colliders of its own object.
/// A disabled Rigidbody2D counts as absent: its object's colliders are then static colliders.
/// A dynamic body's mass comes from its boxes (1 per square world unit); without any it has a
/// mass of 1 and still falls.
/// Changes to the fields take effect at the next physics step.
class Rigidbody2D : public Component {
 public:
  BodyType body_type = BodyType::Dynamic;
  /// Multiplies the world's gravity for this body (0: floats, 2: falls twice as fast).
  float gravity_scale = 1;

  static void describe(ClassBuilder<Rigidbody2D>& c);
};

/// A body type is written as its name in scene data; anything else is rejected at load.
template <>
struct FieldCodec<BodyType> {
  static constexpr const char* kType = "text";
  static std::string read(const DataValue& j, BodyType& out, LoadContext&);
  static DataValue write(const BodyType& v);
};

}  // namespace tf
