// engine/physics/rigidbody_2d.h — a 2D rigid body: how the physics system moves an object.
// It only describes the body; the physics system (physics_system.h) makes the Box2D body from it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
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
///
/// Moving a body. A move through the transform is a jump: the next step sees the boxes only where
/// they land, so whatever lay between is never touched. slide_to() moves the object the way a
/// finger slides it: the next step sweeps the boxes along the whole way and reports an entry for
/// every collider passed (physics_system.h).
class Rigidbody2D : public Component {
 public:
  BodyType body_type = BodyType::Dynamic;
  /// Multiplies the world's gravity for this body (0: floats, 2: falls twice as fast).
  float gravity_scale = 1;

  /// Moves the object to `world` (world units, x and y; z is kept) and adds the way there to the
  /// slide the next physics step sweeps: from where the object was at the first slide_to() since
  /// the last step, through every point slid to, in order. A jump through the transform before or
  /// after a slide is not swept. Slides of an object that takes no part in that step are dropped.
  void slide_to(Vec2 world);
  /// The way slid since the last step, its first point where the slide began; empty when there
  /// was none. For the physics step, which clears it.
  const std::vector<Vec2>& slide_path() const;
  void clear_slide_path() { slide_path_.clear(); }

  static void describe(ClassBuilder<Rigidbody2D>& c);

 private:
  std::vector<Vec2> slide_path_;
  uint64_t slide_frame_ = 0;  // the frame of the last slide_to()
};

/// A body type is written as its name in scene data; anything else is rejected at load.
template <>
struct FieldCodec<BodyType> {
  static constexpr const char* kType = "text";
  static std::string read(const DataValue& j, BodyType& out, LoadContext&);
  static DataValue write(const BodyType& v);
};

}  // namespace tf
