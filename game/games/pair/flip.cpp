#include "game/games/pair/flip.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"

namespace tf {
namespace {

/// The rotation by `degrees` about `axis` (any length but 0).
Quat about_axis(Vec3 axis, float degrees) {
  float len = axis.length();
  float half = degrees * 3.14159265358979323846f / 360.0f;
  float s = std::sin(half) / len;
  return {std::cos(half), axis.x * s, axis.y * s, axis.z * s};
}

/// True when no ancestor of `o` is turned: its local rotation is then its world rotation.
bool parents_unturned(const Object& o) {
  for (const Object* p = o.parent(); p; p = p->parent())
    if (!(p->local_euler() == Vec3{0, 0, 0})) return false;
  return true;
}

}  // namespace

void Flip::describe(ClassBuilder<Flip>& c) {
  c.field("isflipping", &Flip::isflipping);
  c.op("FlipOnClick", &Flip::FlipOnClick);
}

void Flip::update() {
  if (!isflipping) return;
  Object& o = object();
  if (flipV.length() > 0) {
    // Turning in the object's own space: the step is applied after its current rotation.
    Quat turned = Quat::from_euler(o.local_euler()) * about_axis(flipV, flipSpeed * runtime().delta_time());
    o.set_local_euler(turned.to_euler());
  }
  getAngleV.y = o.euler().y;
  if (getAngleV.y >= 180) {
    isflipping = false;
    // The rest is exact: written as it is where the world rotation is the local one, since the
    // round trip through the parents' rotation would leave float noise in it.
    if (parents_unturned(o)) o.set_local_euler(flipV);
    else o.set_euler(flipV);
  }
}

}  // namespace tf
