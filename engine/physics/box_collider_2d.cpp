/*
 * Places a box by its object's world matrix and tells whether a point lies inside it. Corners are
 * worked out afresh on every call, so the answer follows the transform at once. The containment
 * test ignores whether the collider is active; callers that care must ask taking_part() as well.
 */
#include "engine/physics/box_collider_2d.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "engine/physics/internal/body_kind.h"
#include "engine/physics/physics_system.h"

namespace tf {
namespace {

float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

}  // namespace

std::array<Vec2, 4> BoxCollider2D::world_corners() const { return world_corners(object().world_matrix()); }

std::array<Vec2, 4> BoxCollider2D::world_corners(const Mat4& m) const {
  // A negative size swaps opposite corners and so reverses the winding, which contains() allows
  // for.
  Vec2 h{size.x / 2, size.y / 2};
  const Vec2 local[4] = {{offset.x - h.x, offset.y - h.y},
                         {offset.x + h.x, offset.y - h.y},
                         {offset.x + h.x, offset.y + h.y},
                         {offset.x - h.x, offset.y + h.y}};
  std::array<Vec2, 4> out;
  for (int i = 0; i < 4; ++i) out[i] = m.transform_point({local[i].x, local[i].y, 0}).xy();
  return out;
}

bool BoxCollider2D::contains(Vec2 p) const {
  std::array<Vec2, 4> q = world_corners();
  // Twice the signed area: its sign is the winding (a mirrored transform turns it round).
  float area2 = cross(q[1] - q[0], q[2] - q[0]) + cross(q[2] - q[0], q[3] - q[0]);
  if (!(std::fabs(area2) > 1e-12f)) return false;  // also rejects NaN
  float winding = area2 > 0 ? 1.f : -1.f;
  for (int i = 0; i < 4; ++i) {
    Vec2 a = q[i];
    Vec2 b = q[(i + 1) % 4];
    // Inside means on the inner side of all four edges. For a unit box at the origin, the right
    // edge gives 0 for (0.5, 0), which counts as inside, and -0.1 for (0.6, 0), which does not.
    if (winding * cross(b - a, p - a) < 0) return false;
  }
  return true;
}

bool BoxCollider2D::taking_part() const { return live_ && enabled() && !being_destroyed(object()); }

void BoxCollider2D::on_enable() { live_ = true; }

void BoxCollider2D::on_disable() {
  live_ = false;
  // Forget at once, so that enabling again before the next step still counts as a new entry.
  if (auto* physics = runtime().service<PhysicsSystem>()) physics->forget_collider(serial());
}

void BoxCollider2D::describe(ClassBuilder<BoxCollider2D>& c) {
  c.field("size", &BoxCollider2D::size)
      .field("offset", &BoxCollider2D::offset)
      .field("isTrigger", &BoxCollider2D::is_trigger);
}

bool being_destroyed(const Object& object) {
  // Starts at the object itself and climbs, so a pending destroy on any ancestor counts too.
  for (const Object* o = &object; o; o = o->parent())
    if (o->destroy_pending()) return true;
  return false;
}

}  // namespace tf
