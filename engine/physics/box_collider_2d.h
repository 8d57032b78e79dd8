// engine/physics/box_collider_2d.h — a box-shaped collider, the unit of contacts and hit tests.
// It only describes the box; the physics system (physics_system.h) makes Box2D fixtures from it.
#pragma once

#include <array>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace tf {

template <class T>
class ClassBuilder;

/// Scene data name "BoxCollider2D"; fields "size", "offset", "isTrigger"; `enabled` is the
/// component's enabled flag. The box lies in the object's local xy plane and follows the object's
/// whole world transform: position, rotation and the scale of the object and all its parents.
/// A disabled collider, or one on an inactive object, takes part in no contact and no hit test.
/// The collider uses the Rigidbody2D of its own object; without one it is a static collider.
class BoxCollider2D : public Component {
 public:
  /// Width and height in the object's local units (world units before scale).
  Vec2 size{1, 1};
  /// The box's centre relative to the object's origin, local units.
  Vec2 offset{};
  /// A trigger reports entries (on_trigger_enter) but never pushes or is pushed.
  bool is_trigger = false;

  /// The box's corners in world units, projected onto the xy plane, in order around the box
  /// (counter-clockwise in local space; a mirrored transform reverses the winding).
  std::array<Vec2, 4> world_corners() const;
  /// The same for `world`, the object's world matrix as read already.
  std::array<Vec2, 4> world_corners(const Mat4& world) const;
  /// True when the box, as the transform places it now, contains `world` (edges included). A box
  /// squashed to no area contains nothing.
  bool contains(Vec2 world) const;
  /// Active and enabled (awake, on an active object) and its object not being destroyed: the
  /// collider takes part in contacts and hit tests.
  bool taking_part() const;

  static void describe(ClassBuilder<BoxCollider2D>& c);

 protected:
  void on_enable() override;
  void on_disable() override;

 private:
  bool live_ = false;  // between on_enable and on_disable
};

}  // namespace tf
