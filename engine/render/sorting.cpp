#include "engine/render/sorting.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/drawable.h"

namespace tf {

namespace {

// Depths are compared in steps of this many world units. A child at its parent's place, turned
// with it, lands a few millionths nearer or farther by rounding alone; that must not put it under
// its parent. Rounding to steps (rather than a tolerance between two depths) keeps the order
// transitive, as sorting needs.
constexpr double kDepthStep = 1e-4;

}  // namespace

double depth_steps(float depth) { return std::round(static_cast<double>(depth) / kDepthStep); }

bool drawn_before(const SortKey& a, const SortKey& b) {
  if (a.layer != b.layer) return a.layer < b.layer;
  if (a.order != b.order) return a.order < b.order;
  return depth_steps(a.depth) > depth_steps(b.depth);
}

SortKey sort_key_of(const Drawable& drawable, const Component& component, float camera_z) {
  float depth = component.object().position().z - camera_z;
  // A NaN would break the sort's ordering; such an object sorts as if on the camera's plane.
  if (std::isnan(depth)) depth = 0;
  return {drawable.sorting_layer(), drawable.sorting_order(), depth};
}

std::optional<SortKey> sort_key_of(const Object& object) {
  for (const auto& c : object.components()) {
    const auto* d = component_cast<Drawable>(c.get());
    if (!d || !c->active_and_enabled()) continue;
    Camera* cam = main_camera(object.runtime());
    return sort_key_of(*d, *c, cam ? cam->object().position().z : 0.f);
  }
  return std::nullopt;
}

}  // namespace tf
